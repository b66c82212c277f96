#pragma once
// "@JJ@" in the bank windows' captions and titles stands for what the installation calls its
// accounts (a fund, a portfolio, ...).

#include <QString>

namespace bank {

// The text with every "@JJ@" replaced by the account caption.
QString WithAccountCaption(const QString& Text);

}  // namespace bank
