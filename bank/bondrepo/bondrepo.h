#pragma once
// The confirmation windows of the bond and repo instruction entry, as the dealing desk opens
// them for a line: the code "3" confirms, "4" only shows, "12" reviews; the text is the desk's
// "date|stock serial|deal no||daily no|modify index|history flag" (repos add "|combination").
// True when the window made a deal. Unset, a window opens nothing and answers false.

#include <QString>

#include <functional>

namespace bank {

using TDealWindowOpener = std::function<bool(const QString& Code, const QString& Text, int EndDate)>;

TDealWindowOpener& ShowFixedTradeDialog();
TDealWindowOpener& ShowMortagageRepoDialog();

}  // namespace bank
