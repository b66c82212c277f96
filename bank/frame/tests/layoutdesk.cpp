/*
 * Puts a split form on the desk that OrderDesk prepares, offers it two probe module windows, and
 * lets a test save a layout through the form's own menu and dialogs. Results are read back from
 * tformstate by query and not from the form, so they show what was really stored. The form's
 * caption is the sheet name those rows are looked up by.
 */
#include "bank/frame/tests/layoutdesk.h"

#include "bank/frame/uinputcaptionnew.h"

#include "framework/data/common/kwpublic.h"
#include "testing/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace bank;

namespace {

// The host takes the frame's short class name, the form in which the default layout text names a
// module (F1=TbsfrmBondDetail, with no namespace).
template <typename T>
T* AddModuleTo(TfrmBaseSplitForm* form, const QString& name)
{
    auto* host = new TfrmBaseForm;
    auto* frame = new T(host->Client());
    SetAlign(frame, TAlign::alClient);
    host->ModuleClassName = ShortClassName(frame);
    host->SetCaption(name);
    form->ModuleList()->Add(frame, host, name);
    return frame;
}

}  // namespace

void LayoutDesk::SetUp()
{
    OrderDesk::SetUp();
    RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tsysteminfo,tsysparameter,toperconfigure,topmenurights"));
    skin_.emplace();
    form_ = std::make_unique<TfrmBaseSplitForm>();
    form_->SetCaption(QStringLiteral("债券指令"));
    form_->DefaultLayoutText = QStringLiteral("A:1;H:150;M:0;R:2;C:0;Q:0;L:0;T:00@F1=TbsfrmBondDetail;F2=NULL;");
    detail_ = AddModuleTo<bankprobe::TbsfrmBondDetail>(form_.get(), QStringLiteral("债券明细"));
    list_ = AddModuleTo<bankprobe::TbsfrmBondList>(form_.get(), QStringLiteral("债券列表"));
    form_->resize(900, 700);
    form_->show();
    QApplication::processEvents();
}

void LayoutDesk::TearDown()
{
    // The form goes before the skin it was shown with, the reverse of SetUp, and both go before
    // the desk beneath them.
    form_.reset();
    skin_.reset();
    OrderDesk::TearDown();
}

QString LayoutDesk::Scalar(const QString& sql)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(sql);
    q.Open();
    // No row at all and an empty first column both come back as an empty string.
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

QStringList LayoutDesk::Stored(int operatorNo)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select vc_formname, c_default from tformstate where vc_sheet_name = %1 and "
                                "l_operator_no = %2 order by vc_formname")
                     .arg(QuotedSql(form_->Caption()))
                     .arg(operatorNo));
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next())
        rows << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString();
    return rows;
}

QString LayoutDesk::SaveAs(const QString& name, bool asDefault, Box box)
{
    QString seen;
    // Each handler is set before the step that opens its window: the trigger below returns only
    // after the dialog has closed, so code placed after it would come too late to answer.
    testing_support::WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<TfrmInputCaptionNew*>(w);
        ASSERT_TRUE(dialog) << w->metaObject()->className();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("保存"));
        dialog->cboCaption->setEditText(name);
        dialog->chkDefault->setChecked(asDefault);
        if (box != Box::None)
            testing_support::WhenModal(
                [&](QWidget* b) {
                    seen = testing_support::BoxText(b).section(QLatin1Char('\n'), 0, 0);
                    if (box == Box::Refused)
                        testing_support::CloseBox(b);
                    else
                        b->findChild<QPushButton*>(box == Box::Yes ? QStringLiteral("btnYes") : QStringLiteral("btnNo"))
                            ->click();
                },
                dialog);
        dialog->kwbtbtnEnter->click();
        // After No the name dialog stays open, so it is rejected here to let the trigger return.
        if (box == Box::No) {
            EXPECT_TRUE(dialog->isVisible()) << "kept open for another name";
            dialog->reject();
        }
    });
    form_->mniSave->trigger();
    return seen;
}
