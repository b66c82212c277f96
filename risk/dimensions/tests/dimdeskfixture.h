#pragma once
// The demo desk as an operator of the dimension windows meets it (admin by default), with the
// skin loaded, the database at hand and the answers the windows' boxes need.

#include "backoffice/core/database.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/modal.h"

#include <QPushButton>

#include <optional>

class DimDeskTest : public RiskDeskTest {
protected:
    static inline const QString kTables = QStringLiteral(
        "tstockinfo,tfundinfo,tasset,tcombi,toperator,tcompanyinfo,tmarketinfo,tdictionary,topmenurights,tsysteminfo,"
        "tsysparameter,ttradetypes");
    void SetUp() override { Join(QStringLiteral("1")); }
    void Join(const QString& OperatorNo)
    {
        JoinAs(OperatorNo, kTables);
        skin_.emplace();
    }
    void TearDown() override
    {
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    void Exec(const QString& sql) { bo_.office().database().exec(sql); }
    QString Text(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    qint64 Count(const QString& sql) { return bo_.office().database().scalar(sql).toLongLong(); }

public:
    // The next box is answered "是".
    static void AnswerYes()
    {
        testing_support::WhenModal([](QWidget* box) {
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("是")) {
                    b->click();
                    return;
                }
            testing_support::CloseBox(box);
        });
    }
    // The first line of the next box lands in Shown and the box is closed.
    static void Capture(QString& Shown)
    {
        testing_support::WhenModal([&Shown](QWidget* box) {
            Shown = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
            testing_support::CloseBox(box);
        });
    }

protected:
    std::optional<ProbeSkin> skin_;
};
