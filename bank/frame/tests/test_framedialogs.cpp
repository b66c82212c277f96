// The frame's small dialogs: the save-name dialog's keys, the organise grid's renames and
// default mark, and the reason dialog remembering and forgetting the operator's reasons in
// his settings on the back office, all of them or none.
#include "bank/frame/tests/layoutdesk.h"

#include "bank/frame/reasondlg.h"
#include "bank/frame/toolbar.h"
#include "bank/frame/uinputcaptionnew.h"
#include "bank/frame/uopttemplateconfignew.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwctrls.h"
#include "testing/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

using namespace bank;
using testing_support::WhenModal;

// Keeps the operator's reasons as the dialog reads them: one numbered key per reason and a
// separate key for their count, all in one section. Reasons and NewReasonDialog spell out the same
// section, prefix and count key, so a change to one needs the other.
class FrameDialogs : public LayoutDesk {
protected:
    // Clears the whole section before writing, so no key of a longer earlier list is left over.
    // Keys count from 1, and an empty list still writes a count of 0.
    void Reasons(const QStringList& texts)
    {
        bo_.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2 and vc_section = 'Instruction_Direct'"));
        for (int i = 0; i < texts.size(); ++i)
            bo_.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                                    "(2, 'Instruction_Direct', 'CancelReason_%1', '%2')")
                         .arg(i + 1)
                         .arg(texts[i]));
        bo_.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                                "(2, 'Instruction_Direct', 'CancelReasonCount', '%1')")
                     .arg(texts.size()));
        RefreshMemStore(QStringLiteral("toperconfigure"));
    }
    // The stored count, then the reasons in key order.
    QString StoredReasons()
    {
        // The count comes first because C sorts before the underscore in byte order, so
        // CancelReasonCount precedes CancelReason_1. Keys sort as text, which puts 10 before 2, so
        // the order is that of the numbers only up to nine reasons.
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select vc_key, vc_value from toperconfigure where l_operator_no = 2 and "
                                    "vc_section = 'Instruction_Direct' order by vc_key"));
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            const QString key = q.Fields(0).AsString();
            // A reason's key is cut to the part after the underscore: CancelReason_2 holding c
            // becomes 2=c, while the count key has no underscore and stays whole.
            rows << (key.contains(QLatin1Char('_')) ? key.section(QLatin1Char('_'), 1) : key) + QLatin1Char('=') +
                        q.Fields(1).AsString();
        }
        return rows.join(QLatin1Char(','));
    }
    std::unique_ptr<TfrmReasonDlg> NewReasonDialog(bool optional = false)
    {
        auto d = std::make_unique<TfrmReasonDlg>();
        d->Section = QStringLiteral("Instruction_Direct");
        d->Prefix = QStringLiteral("CancelReason");
        d->CountKey = QStringLiteral("CancelReasonCount");
        d->ReasonOptional = optional;
        return d;
    }
    QStringList Items(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

TEST_F(FrameDialogs, TheSaveDialogMovesOnWithEnter)
{
    TfrmInputCaptionNew d;
    // The list shows just the first field of each entry, the name.
    d.SetNames({QStringLiteral("甲|1|0|1|"), QStringLiteral("乙|0|1|0|")}, 0);
    EXPECT_EQ(d.cboCaption->count(), 2);
    EXPECT_EQ(d.cboCaption->itemText(1), QStringLiteral("乙"));
    EXPECT_EQ(d.chkDefault->text(), QStringLiteral("设置为默认，页面初始化时同步加载"));
    d.show();
    d.activateWindow();
    d.cboCaption->setFocus();
    // Sent to the combo box's inner edit, where the typing goes. The first Enter moves on to the
    // default box and the second to the OK button, which gets the focus but is not pressed.
    QTest::keyClick(d.cboCaption->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.chkDefault);
    QTest::keyClick(d.chkDefault, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.kwbtbtnEnter);
    EXPECT_TRUE(d.isVisible()) << "Enter does not close it";
}

TEST_F(FrameDialogs, TheOrganiseGridRenamesAndMarksOneDefault)
{
    TfrmOptTemplateConfigNew d;
    d.SetEntries({QStringLiteral("甲|1|0|1|"), QStringLiteral("乙|0|1|0|"), QStringLiteral("丙|7|2|7|")}, 0);
    d.show();
    ASSERT_EQ(d.grdConfigInfo->rowCount(), 3);
    EXPECT_EQ(d.grdConfigInfo->item(1, 1)->text(), QStringLiteral("乙"));
    // Entries puts a changed mark in front of what SetEntries took, so every field moves up by
    // one: the name is at 1 and the default flag at 4.
    EXPECT_EQ(d.Entries().at(0), QStringLiteral("0|甲|1|0|1|"));
    QString chosen;
    d.GetDefaultID(chosen);
    EXPECT_EQ(chosen, QStringLiteral("甲"));

    // A Chinese character counts as two bytes and the limit is 16. The second name has ten letters
    // and five characters, 10 + 10 = 20, and keeps the letters and three characters, 10 + 6 = 16.
    // The rows build on each other: the empty name must bring back what the second one left.
    struct Rename {
        QString typed, shown;
    } renames[] = {
        {QStringLiteral("二十个字节的名字很长很长"), QStringLiteral("二十个字节的名字")},  // 24 bytes, cut to 16
        {QStringLiteral("abcdefghij一二三四五"), QStringLiteral("abcdefghij一二三")},      // 20 bytes
        {QString(), QStringLiteral("abcdefghij一二三")},                                   // empty: as it was
    };
    for (const Rename& r : renames) {
        d.grdConfigInfo->setCurrentCell(1, 1);
        d.grdConfigInfo->item(1, 1)->setText(r.typed);
        EXPECT_EQ(d.grdConfigInfo->item(1, 1)->text(), r.shown) << r.typed.toStdString();
        EXPECT_EQ(GetDelimitedItem(d.Entries().at(1), 1, QLatin1Char('|')), r.shown);
    }
    EXPECT_TRUE(d.Changed());
    EXPECT_EQ(GetDelimitedItem(d.Entries().at(1), 0, QLatin1Char('|')), QStringLiteral("1")) << "marked changed";

    // The mark on the focused cell; a double click moves the default there, another one clears it.
    d.grdConfigInfo->setCurrentCell(2, 2);
    EXPECT_TRUE(d.pnlDefault->isVisible());
    EXPECT_FALSE(d.imgDefault->isVisible()) << "7 counts as no default";
    QTest::mouseDClick(d.pnlDefault, Qt::LeftButton);
    QStringList flags;
    for (const QString& e : d.Entries())
        flags << GetDelimitedItem(e, 4, QLatin1Char('|'));
    // The default is moved and not added: the first row goes from 1 to 0 while the third goes from
    // 7 to 1.
    EXPECT_EQ(flags, (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_TRUE(d.imgDefault->isVisible());
    d.GetDefaultID(chosen);
    EXPECT_EQ(chosen, QStringLiteral("丙"));
    // The third row is the default by now, so this second double click takes the mark off and
    // leaves no default at all.
    d.pnlDefaultDblClick();
    d.GetDefaultID(chosen);
    EXPECT_TRUE(chosen.isEmpty());

    // Without a chosen row.
    d.grdConfigInfo->setCurrentCell(-1, -1);
    QStringList told;
    // Set up before the clicks, since each click opens a box that has to be answered before the
    // click returns.
    testing_support::AnswerBoxes(&told, 2);
    d.btnSetDefaultClick();
    d.kwbtbtnDelClick();
    EXPECT_EQ(told, (QStringList{QStringLiteral("请先选择待设置为默认属性的收藏项！"),
                                 QStringLiteral("请先选择待删除的收藏项！")}));
}

TEST_F(FrameDialogs, AFailedDeleteLeavesTheListAsItWas)
{
    // Saves through the real dialog, so there is a stored row whose survival can be checked at the
    // end.
    SaveAs(QStringLiteral("一"), false);
    TfrmOptTemplateConfigNew d;
    d.SheetName = form_->Caption();
    d.SetEntries(form_->SavedLayoutEntries(), 0);
    d.grdConfigInfo->setCurrentCell(0, 1);
    bo_.office().failService(QStringLiteral("EXECSQL"), 5, QStringLiteral("查询服务暂停"));
    QStringList told;
    testing_support::AnswerBoxes(&told, 2);
    d.kwbtbtnDelClick();
    // The failure is lifted before the table is read, so that Stored cannot be hit by it too.
    bo_.office().clearServiceOverrides();
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(d.Entries().size(), 1);
    // A failed delete must not leave the list marked as changed, and the row stays both in the
    // grid and in the table.
    EXPECT_FALSE(d.Changed());
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("一|0")});
}

TEST_F(FrameDialogs, ReasonsAreRememberedAndForgottenInTheOperatorsSettings)
{
    Reasons({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    auto d = NewReasonDialog();
    d->show();
    EXPECT_EQ(d->Caption(), QStringLiteral("原因维护"));
    EXPECT_EQ(Items(d->cboReason), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    d->displayreason->setText(QStringLiteral("b"));
    d->SpeedButton2Click();
    // Forgetting the middle reason closes the gap: c moves from key 3 to key 2, key 3 is gone and
    // the count drops to 2.
    EXPECT_EQ(StoredReasons(), QStringLiteral("CancelReasonCount=2,1=a,2=c"));
    EXPECT_EQ(Items(d->cboReason), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(d->Reason(), QStringLiteral("a")) << "the one before it";

    d->displayreason->setText(QStringLiteral("对方取消"));
    d->SpeedButton1Click();
    // A new reason takes the next number after the last, here 3, and the count goes up with it.
    EXPECT_EQ(StoredReasons(), QStringLiteral("CancelReasonCount=3,1=a,2=c,3=对方取消"));
    EXPECT_EQ(d->cboReason->currentText(), QStringLiteral("对方取消"));
    EXPECT_EQ(d->focusWidget(), d->btnOk);

    // Known or blank texts only open the list.
    for (const char* text : {"a", " "}) {
        d->displayreason->setText(QString::fromUtf8(text));
        d->SpeedButton1Click();
        d->cboReason->hidePopup();
    }
    // Forgetting a text that is not in the list must leave the store as it was.
    d->displayreason->setText(QStringLiteral("无此原因"));
    d->SpeedButton2Click();
    d->cboReason->hidePopup();
    EXPECT_EQ(StoredReasons(), QStringLiteral("CancelReasonCount=3,1=a,2=c,3=对方取消"));

    // A missing key reads "N/A".
    Reasons({QStringLiteral("a")});
    // Makes the count promise one reason more than there are keys. The table is changed directly,
    // so the memory store has to be refreshed before a new dialog reads it.
    bo_.exec(QStringLiteral("update toperconfigure set vc_value = '2' where vc_key = 'CancelReasonCount'"));
    RefreshMemStore(QStringLiteral("toperconfigure"));
    auto again = NewReasonDialog();
    again->show();
    EXPECT_EQ(Items(again->cboReason), (QStringList{QStringLiteral("a"), QStringLiteral("N/A")}));
}

// Forgetting a moves b and c down and lowers the count, several changes at once. Done in part they
// would leave doubled or missing reasons, so after a failure the stored rows and the list must
// both be the old ones.
TEST_F(FrameDialogs, AFailedForgetKeepsEveryReason)
{
    Reasons({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    auto d = NewReasonDialog();
    d->show();
    d->displayreason->setText(QStringLiteral("a"));
    bo_.office().failService(QStringLiteral("EXECSQL"), 5, QStringLiteral("查询服务暂停"));
    QStringList told;
    testing_support::AnswerBoxes(&told, 1);
    d->SpeedButton2Click();
    bo_.office().clearServiceOverrides();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(StoredReasons(), QStringLiteral("CancelReasonCount=3,1=a,2=b,3=c"));
    EXPECT_EQ(Items(d->cboReason), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(FrameDialogs, AReasonIsNeededUnlessOptional)
{
    Reasons({});
    for (bool optional : {false, true}) {
        auto d = NewReasonDialog(optional);
        QStringList told;
        // Set before exec, which blocks until the dialog closes; the handler does the typing and
        // clicking meanwhile.
        WhenModal([&](QWidget* w) {
            ASSERT_EQ(w, d.get());
            d->displayreason->setText(QStringLiteral("  "));
            // The box opens inside the click on OK, so its handler has to be waiting by then. When
            // the reason is optional no box is expected and told stays empty.
            if (!optional)
                WhenModal(
                    [&](QWidget* box) {
                        told << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                        testing_support::CloseBox(box);
                    },
                    d.get());
            d->btnOk->click();
            // Blanks alone count as no reason, so the dialog is still open after the box. The
            // second click, now with a real reason, is what lets exec return as accepted.
            if (!optional) {
                EXPECT_TRUE(d->isVisible());
                d->displayreason->setText(QStringLiteral("价格变化"));
                d->btnOk->click();
            }
        });
        EXPECT_EQ(d->exec(), QDialog::Accepted) << optional;
        EXPECT_EQ(told, optional ? QStringList() : QStringList{QStringLiteral("必须输入原因")});
    }
}

// The typed reason sits in the list's text part: the label before it, the list's button beside
// it clear to click, and a picked entry lands in the edit.
TEST_F(FrameDialogs, TheReasonEditSitsInTheListsTextPart)
{
    Reasons({QStringLiteral("价格变化"), QStringLiteral("客户要求")});
    auto d = NewReasonDialog(true);
    WhenModal([&](QWidget* w) {
        ASSERT_EQ(w, d.get());
        QComboBox* list = d->cboReason;
        // All three rectangles are brought into the dialog's coordinates, since positions relative
        // to different parents could not be compared.
        const QRect edit(d->displayreason->mapTo(d.get(), QPoint(0, 0)), d->displayreason->size());
        const QRect box(list->mapTo(d.get(), QPoint(0, 0)), list->size());
        const QRect label(d->lblReason->mapTo(d.get(), QPoint(0, 0)), d->lblReason->size());
        EXPECT_TRUE(d->displayreason->isVisible());
        EXPECT_TRUE(box.contains(edit)) << edit.x() << "," << edit.width() << " in " << box.x() << "," << box.width();
        EXPECT_GE(edit.width(), box.width() / 2);
        EXPECT_FALSE(label.intersects(box));
        EXPECT_LT(label.right(), box.left());
        QStyleOptionComboBox option;
        option.initFrom(list);
        // initFrom fills in only what is common to all widgets, so this is set by hand to get the
        // arrow's place as an editable list has it.
        option.editable = true;
        const QRect arrow = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, list);
        EXPECT_FALSE(arrow.isEmpty());
        EXPECT_FALSE(QRect(d->displayreason->pos(), d->displayreason->size()).intersects(arrow));
        // No child widget lies over the middle of the arrow, so a click there reaches the list
        // itself.
        EXPECT_EQ(list->childAt(arrow.center()), nullptr);
        list->setCurrentIndex(1);
        // Setting the index from code does not send textActivated, which comes only from a user's
        // pick, so it is sent by hand to bring the entry into the edit.
        emit list->textActivated(list->currentText());
        EXPECT_EQ(d->Reason(), QStringLiteral("客户要求"));
        // Ends the exec below, which would otherwise not return.
        d->reject();
    });
    d->exec();
}

}  // namespace
