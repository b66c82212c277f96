// The instruction line reads the interbank, distribution and fund desks share, against the demo
// back office: a lock holds only for the classes and operator asked about, and a class with a
// quote in it is only ever a class.

#include "bank/instr/instrlinereads.h"
#include "instructions/engine/tests/instrengdesk.h"

#include <gtest/gtest.h>

namespace {

class LineReads : public EngineDesk { };

TEST_F(LineReads, ALockHoldsForTheClassesAndOperatorAskedAbout)
{
    const QString no = Scalar(QStringLiteral(
        "select min(l_daily_instruction_no) from tinstruction where c_instruction_status = '1' and c_busin_class = '2'"));
    ASSERT_FALSE(no.isEmpty());
    const int date = Scalar(QStringLiteral("select l_date from tinstruction where l_daily_instruction_no = ") + no).toInt();
    const qint64 op =
        Scalar(QStringLiteral("select l_operator_no from tinstruction where l_daily_instruction_no = ") + no).toLongLong();
    bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '1' where l_daily_instruction_no = ") + no);
    const struct {
        QStringList classes;
        qint64 op;
        bool held;
    } cases[] = {
        {{}, -1, true},
        {{"2"}, op, true},
        {{"K", "2"}, -1, true},
        {{"K"}, -1, false},
        {{"2"}, op + 1000, false},
        {{"K' or '1'='1"}, -1, false},
        {{"K') or ('1'='1"}, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bank::InstructionLockHeld(date, no.toInt(), c.classes, c.op), c.held)
            << c.classes.join(QLatin1Char(',')).toStdString() << " / " << c.op;
    bo_.exec(QStringLiteral("update tinstruction set c_lock_flag = '0' where l_daily_instruction_no = ") + no);
    EXPECT_FALSE(bank::InstructionLockHeld(date, no.toInt(), {}, -1)) << "unlocked";
}

}  // namespace
