/*
 * Keeps one order ticket at a time on top of the panel fixture, so that a test can open it, fill
 * an input and compare the message boxes each step raised. Open must run before Enter or Leave,
 * because both work on the ticket it stored. All three return the texts of the boxes they refused,
 * and Joined cuts such a list down to one line for comparison.
 */
#pragma once
// The compact desk's tickets over lina's demo desk: the quote feed of her contracts, her
// settings folder, and the helpers that open a ticket and enter or leave its inputs.

#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/tests/futurepaneldesk.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "testing/modal.h"

#include <QApplication>
#include <QDir>

#include <memory>
#include <type_traits>

namespace {

using namespace futures;
using testing_support::RefuseBoxesDuring;

const QString kTables = QStringLiteral(
    "tfuturesinfo,tfuturekind,tfuturepriceinterval,tstockinfo,toperconfigure,topfundright,tdictionary,tstocktype,"
    "tcombi,tasset,tfundinfo,tentruststockholder,tbrokerchannel,tchannelroute,tcompanyinfo,tcurrencyinfo,"
    "topmenurights,tmarketinfo,tsysparameter");

// ---- the tickets over the demo desk ----------------------------------------------------------

class LiteTicket : public FuturePanelDesk {
protected:
    std::vector<FeedSecurity> FeedSecurities() const override
    {
        return {{"3", "CU2703", QStringLiteral("沪铜2703"), 72300000, 1},
                {"9", "M2705", QStringLiteral("豆粕2705"), 2890000, 1},
                {"4", "SR705", QStringLiteral("白糖705"), 5620000, 1}};
    }
    void SetUp() override
    {
        FuturePanelDesk::SetUp();  // lina
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        // her margin-loan units of account 7 hold no futures
        Exec(QStringLiteral("delete from topfundright where l_operator_no = 3 and l_fund_id = 7"),
             QStringLiteral("topfundright"));
        // Reloaded after the right was deleted, so that a ticket opened later does not meet the
        // old right in the cached tables.
        RefreshMemStore(kTables);
    }
    void TearDown() override
    {
        // The ticket was handed the base fixture's panel as its trend form, so it goes first.
        ticket.reset();
        FuturePanelDesk::TearDown();
    }
    template <class T = TfrmFutureSingleEntrustLite>
    QStringList Open()
    {
        return RefuseBoxesDuring([&] {
            // Resolved at compile time, so that the two-argument construction is not instantiated
            // for ticket types built from a parent alone.
            if constexpr (std::is_same_v<T, TfrmFutureSingleEntrustLite>)
                ticket = std::make_unique<T>(nullptr, true);
            else
                ticket = std::make_unique<T>(nullptr);
            ticket->SetTrendForm(panel.get());
            ticket->resize(420, 640);
            ticket->show();
            QApplication::processEvents();
        });
    }
    QStringList Enter(const QString& InterCode)
    {
        return RefuseBoxesDuring([&] {
            if (InterCode.startsWith(QLatin1String("NOSUCH")))
                ticket->ContractBox->CodeEdit()->setText(InterCode);  // typed, matching nothing
            else
                ticket->ContractBox->SetInterCode(InterCode);
            ticket->ContractBox->ResetValidation();
            ticket->ContractBox->Validate();
        });
    }
    QStringList Leave(TBcEdit* Edit, const QString& Value)
    {
        return RefuseBoxesDuring([&] {
            Edit->SetValue(Value);
            Edit->ResetValidation();
            Edit->Validate();
        });
    }
    // Each box's first line.
    static QString First(const QString& Box) { return Box.section(QLatin1Char('\n'), 0, 0); }
    // Boxes "A\nmore" and "B" give "A|B"; no box gives an empty string.
    static QString Joined(const QStringList& l)
    {
        QStringList firsts;
        for (const QString& b : l)
            firsts << First(b);
        return firsts.join(QLatin1Char('|'));
    }
    // A second Open builds its ticket before the assignment destroys the earlier one, so both
    // exist for a moment.
    std::unique_ptr<TfrmFutureLiteTicket> ticket;
};

}  // namespace
