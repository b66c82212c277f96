// "信息发送": one "1019" push per receiver with the packed message, failed receivers named, and
// the titles kept in config/SendMsg.ini with their contents.

#include "orders/margin/frmsendmsg.h"

#include "framework/data/common/inifile.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace orders;

class SendMsg : public ViewDesk { };

TEST_F(SendMsg, OnePushPerReceiverAndTheFailedOnesNamed)
{
    auto& host = testing_support::host::State();
    // The host state records pushes as they come, so the list is emptied to compare only those of
    // this call.
    host.pushes.clear();
    QStringList failures;
    ASSERT_TRUE(SendToOperators(QStringLiteral("预警"), QStringLiteral("请补仓"), {"2", "3", "5"}, &failures));
    EXPECT_EQ(host.pushes, QStringList({"1019|l_operator_no=2", "1019|l_operator_no=3", "1019|l_operator_no=5"}));
    EXPECT_TRUE(failures.isEmpty());
    // The host keeps the body of the last push, so the fields checked here are those sent to
    // receiver 5.
    TBiz2Unpacker body;
    body.Open(host.lastPushBody.constData(), host.lastPushBody.size());
    QStringList fields;
    // Joining name and width into one string lets a single comparison check the field order, names
    // and widths.
    for (int i = 0; i < body.GetFieldCount(); ++i)
        fields << body.FindField(i)->GetName() + QLatin1Char(':') + QString::number(body.FindField(i)->GetWidth());
    EXPECT_EQ(fields, QStringList({"TarnclientShow_Msg_Content:50", "TarnclientShow_Msg_Sender:50",
                                   "TarnclientShow_Msg_Tittle:50", "TarnclientShow_Msg_Type:50"}));
    EXPECT_EQ(body.FindField("TarnclientShow_Msg_Type")->GetValue().toString(), QStringLiteral("1"));
    EXPECT_EQ(body.FindField("TarnclientShow_Msg_Sender")->GetValue().toString(), QStringLiteral("张伟"));

    host.pushFailWith = -3;
    failures.clear();
    // The call still returns true when a receiver fails; the failure shows only in the list.
    EXPECT_TRUE(SendToOperators(QStringLiteral("预警"), QStringLiteral("请补仓"), {"3"}, &failures));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("关键字[l_operator_no=3]发送消息失败:"))) << failures[0].toStdString();
    // The failure code stays in the host state until overwritten, so it is put back after use.
    host.pushFailWith = 0;
}

TEST_F(SendMsg, TitlesAreKeptWithTheirContents)
{
    {
        // The inner block destroys this form before the second one is built, so the second can get
        // the title only from the ini file.
        TfrmSendMsg form(nullptr, {"3"}, QStringLiteral("单元已触及预警线"), QStringLiteral("预警通知"));
        form.show();
        EXPECT_EQ(form.cbbTitle->count(), 0) << "no ini file yet";
        QStringList seen;
        // The answer is arranged before the click because the message box opens during the click
        // and would hold it up.
        testing_support::AnswerBoxes(&seen, 1);
        QTest::mouseClick(form.btnSend, Qt::LeftButton);
        EXPECT_EQ(seen, QStringList({QStringLiteral("发送成功")}));
        // The title serves as the section name and the message text is stored under its Content
        // key.
        EXPECT_EQ(IniFile(form.IniPath()).readString(QStringLiteral("预警通知"), QStringLiteral("Content")),
                  QStringLiteral("单元已触及预警线"));
    }
    TfrmSendMsg again(nullptr, {"3"}, QString(), QString());
    again.show();
    ASSERT_EQ(again.cbbTitle->count(), 2) << "the empty item, then the title";
    again.cbbTitle->setCurrentIndex(0);
    // The handler is called directly, after the index is set, because it works on the current
    // item.
    again.cbbTitleClick();
    EXPECT_TRUE(again.mmoContent->toPlainText().isEmpty()) << "the empty item leaves the memo";
    again.cbbTitle->setCurrentIndex(1);
    again.cbbTitleClick();
    EXPECT_EQ(again.mmoContent->toPlainText(), QStringLiteral("单元已触及预警线"));
}

}  // namespace
