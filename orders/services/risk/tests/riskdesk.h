#pragma once
// The demo desk with its three seeded rules, a skinned program folder for the dialogs, and
// helpers that answer the modal windows a trial opens.

#include "orders/services/entrust/tests/orderdesk.h"
#include "orders/services/risk/uriskinterface.h"

#include "testing/modal.h"

#include <QApplication>
#include <QTimer>

using testing_support::Child;
using testing_support::WhenModal;
#include "framework/ui/forms/tests/skinfixture.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

class RiskDesk : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tdictionary,tcompanyinfo,taccountgroup"));
        skin_.emplace();  // message boxes and the dialog are skinned; the libraries are already bound
        orders::RiskBatchState() = {};
        bo_.office().journal().clear();
    }
    void TearDown() override
    {
        orders::RiskBatchState() = {};
        skin_.reset();
        OrderDesk::TearDown();
    }
    int Calls(const QString& service)
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == service;
        return n;
    }
    // A buy trial of a combination.
    static orders::IN_RISK Buy(int combi, const char* inter, double amount)
    {
        orders::IN_RISK r;
        r.l_basecombi_id = combi;
        r.vc_inter_code = QString::fromLatin1(inter);
        r.c_entrust_direction = QStringLiteral("1");
        r.l_amount = amount;
        return r;
    }
    // Answers the next message box (OK) or question (yes / no) and keeps its text.
    void AnswerNextBox(bool yes = true, QWidget* besides = nullptr)
    {
        WhenModal(
            [this, yes](QWidget* box) {
                if (auto* l = Child<QLabel>(box, "lblcaption"))
                    boxText_ = l->text();
                if (auto* b = Child<QPushButton>(box, yes ? "btnYes" : "btnNo"))
                    b->click();
                else
                    box->close();
            },
            besides);
    }
    std::optional<ProbeSkin> skin_;
    QString boxText_;
};
