// The instruction settings window and the confirmation window, offscreen over the demo desk:
// the section and settings of each kind, the saving checks and what they leave written, and
// the confirmation's lines and size.
#include "instructions/engine/confirmform.h"
#include "instructions/engine/instrparamset.h"

#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "testing/modal.h"
#include "testing/screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using testing_support::BoxText;
using testing_support::Child;
using testing_support::CloseBox;
using testing_support::WhenModal;

namespace {

using namespace instructions;

// Operator 2 starts each test without stored settings, so a window opens on its defaults and every
// row found afterwards came from the test or from the form's save.
class ParamSet : public EngineDesk {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements and parameters below work on the desk
        // it prepares.
        EngineDesk::SetUp();
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2"), QStringLiteral("toperconfigure"));
        // 1 keeps the same and reverse hint settings open to editing;
        // SameReverseSettingsOffWhenTheParameterIsZero sets it to 0 to lock them.
        SetSysParam(10108, QStringLiteral("1"));
        // This 5 is the ceiling that the refusal for 6 valid days quotes.
        SetSysParam(10111, QStringLiteral("5"));
    }
    // Reads the table directly instead of through a form, so the test sees what the save wrote and
    // not what a window makes of it. A comparison with QString() also holds for an empty value,
    // since Qt treats null and empty strings as equal.
    QString Stored(const QString& section, const QString& key)
    {
        return Scalar(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 2 and vc_section = '%1' "
                                     "and vc_key = '%2'")
                          .arg(section, key));
    }
    // Counts rows over the whole section, so a refused save that had already written any one of
    // its keys would show.
    int StoredCount(const QString& section)
    {
        return Scalar(QStringLiteral("select count(*) from toperconfigure where l_operator_no = 2 and vc_section = '%1'")
                          .arg(section))
            .toInt();
    }
    // The refusal "确定" shows; the save must fail.
    QString Refusal(TfrmInstrParamSet& form)
    {
        QString shown;
        // The hook has to be in place before Save, which does not return until its box is closed.
        WhenModal([&](QWidget* box) {
            // Only the text up to the first line break is kept, so the expected refusals are
            // single sentences.
            shown = BoxText(box).section(QLatin1Char('\n'), 0, 0);
            CloseBox(box);
        });
        EXPECT_FALSE(form.Save());
        return shown;
    }
};

// One kind of window and what it must show. A height of 0 skips the minimum height check, as for
// kind 1.
struct KindCase {
    int kind;
    const char* section;
    bool entrySettings;  // the instruction-entry settings are shown
    bool maturity;
    int height;
};

// Joins the cleared desk of ParamSet with a KindCase, so SetUp runs again for each kind.
class ParamSetKinds : public ParamSet, public ::testing::WithParamInterface<KindCase> { };

TEST_P(ParamSetKinds, SectionAndSettingsOfTheKind)
{
    const KindCase& c = GetParam();
    TfrmInstrParamSet form(c.kind);
    EXPECT_EQ(form.Section(), QString::fromLatin1(c.section));
    EXPECT_EQ(form.Shown(QStringLiteral("ValidDays")), c.entrySettings);
    EXPECT_EQ(form.Shown(QStringLiteral("RememberOperator")), c.entrySettings);
    EXPECT_EQ(form.Shown(QStringLiteral("ShowMaturity")), c.maturity);
    EXPECT_TRUE(form.Shown(QStringLiteral("DirectHint")));
    // Hidden for all four kinds listed below, so it has no column in KindCase.
    EXPECT_FALSE(form.Shown(QStringLiteral("HGBalanceInputStyle")));
    if (c.height) {
        EXPECT_GE(form.height(), c.height);
    }
    // Tall enough for what the kind shows: no shown setting lies over the next one.
    form.show();
    for (const char* page : {"pnlPickers", "pnlFlags"}) {
        QWidget* panel = form.findChild<QWidget*>(QString::fromLatin1(page));
        ASSERT_TRUE(panel);
        QList<QWidget*> shown;
        // isVisible is true only once the window itself is shown. Without the show() above, the
        // list would stay empty and the overlap check would pass without comparing anything.
        for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown << w;
        // Compares each pair once. The geometries share one coordinate system because only direct
        // children of the panel are taken, and a panel with no or one shown child has no pair to
        // compare.
        for (int i = 0; i + 1 < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << "kind " << c.kind << ": " << shown[i]->objectName().toStdString() << " over "
                    << shown[j]->objectName().toStdString();
    }
    // The bond amount group takes its setting key as object name; kind 9 is the one that is
    // checked for it.
    if (c.kind == 9) {
        EXPECT_EQ(form.rgBondAmount->objectName(), QStringLiteral("FixedIncomeInputStyle"));
    }
}

// Kinds 8 and 1 save to the same section, Instruction_Direct, and differ here in the maturity
// setting alone.
INSTANTIATE_TEST_SUITE_P(Kinds, ParamSetKinds,
                         ::testing::Values(KindCase{6, "BulkTrade_Instr", false, false, 200},
                                           KindCase{8, "Instruction_Direct", true, false, 440},
                                           KindCase{9, "Fixed_Instr", false, false, 330},
                                           KindCase{1, "Instruction_Direct", true, true, 0}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

// Each case breaks one rule and keeps the others: three code types where two are the limit, 0
// days, text instead of a number, and 6 days against the maximum of 5. Text gets the same refusal
// as 0.
TEST_F(ParamSet, SavingChecksWriteNothingOnARefusal)
{
    struct Case {
        const char* validDays;
        const char* codes;
        const char* refusal;
    } cases[] = {
        {"1", "1,2,3", "需要显示的代码类别只能选择两类代码！"},
        {"0", "1,2", "预置指令默认有效交易日必须是整数并且不能小于1。"},
        {"abc", "1,2", "预置指令默认有效交易日必须是整数并且不能小于1。"},
        {"6", "1,2", "[预置指令默认有效交易日]的值必须小于或等于系统参数[预置指令的最大有效天数]的值5天。"},
    };
    for (const Case& c : cases) {
        // A new window for each case, so that the input of the previous one cannot cause the
        // refusal.
        TfrmInstrParamSet form(8);
        form.edtValidDays->setText(QString::fromLatin1(c.validDays));
        form.Picker(QStringLiteral("ShowCodeType"))->SetValue(QString::fromLatin1(c.codes));
        EXPECT_EQ(Refusal(form), QString::fromUtf8(c.refusal)) << c.validDays << " " << c.codes;
        // No row at all means that the checks ran before the first key was written, not halfway
        // through the save.
        EXPECT_EQ(StoredCount(QStringLiteral("Instruction_Direct")), 0) << c.validDays;
    }
}

TEST_F(ParamSet, MissingDimensionRefusesBeforeWriting)
{
    // With no dimension classes left there is nothing to select in the class type box, so ticking
    // the option below cannot be completed.
    Exec(QStringLiteral("delete from tdimensionclass"), QString());
    TfrmInstrParamSet form(8);
    form.chkShowClassType->setChecked(true);
    EXPECT_EQ(Refusal(form), QStringLiteral("请选择具体的维度分类。"));
    EXPECT_EQ(StoredCount(QStringLiteral("Instruction_Direct")), 0);
}

// Saves from one window, looks at the raw rows, then opens a second window. The inner block
// destroys the first window beforehand, so the second can only get the values from storage.
TEST_F(ParamSet, SavedSettingsComeBack)
{
    {
        TfrmInstrParamSet form(8);
        form.Check(QStringLiteral("DirectHint"))->setChecked(true);
        form.edtValidDays->setText(QStringLiteral("3"));
        // An empty choice is stored as 9 and read back as empty, which keeps "nothing chosen"
        // apart from a setting that has no row.
        form.Picker(QStringLiteral("DefaultControls"))->SetValue(QString());
        form.Picker(QStringLiteral("HintSameStockInstr"))->SetValue(QStringLiteral("1,3"));
        // The stored value is the item index plus one: index 1 is written as 2 and comes back as
        // index 1.
        form.Radio(QStringLiteral("RiskBtnFocus"))->SetItemIndex(1);
        form.chkShowClassType->setChecked(true);
        form.cboClassType->setCurrentIndex(form.cboClassType->count() - 1);  // the last dimension, own account
        EXPECT_TRUE(form.Save());
    }
    const QString s = QStringLiteral("Instruction_Direct");
    EXPECT_EQ(Stored(s, QStringLiteral("DirectHint")), QStringLiteral("1"));
    EXPECT_EQ(Stored(s, QStringLiteral("ValidDays")), QStringLiteral("3"));
    EXPECT_EQ(Stored(s, QStringLiteral("DefaultControls")), QStringLiteral("9"));
    EXPECT_EQ(Stored(s, QStringLiteral("HintSameStockInstr")), QStringLiteral("1,3"));
    // Not touched in the window, yet written: a save stores the defaults of untouched settings
    // too, here 1,2, and 0 for RememberDirection below.
    EXPECT_EQ(Stored(s, QStringLiteral("HintSameOperator")), QStringLiteral("1,2"));
    EXPECT_EQ(Stored(s, QStringLiteral("RiskBtnFocus")), QStringLiteral("2"));
    // The tick and the selected dimension share one key, joined by bars, so both must survive in a
    // single value.
    EXPECT_EQ(Stored(s, QStringLiteral("ShowClassType")), QStringLiteral("1|2|9"));
    EXPECT_EQ(Stored(s, QStringLiteral("RememberDirection")), QStringLiteral("0"));
    TfrmInstrParamSet again(8);
    EXPECT_TRUE(again.Check(QStringLiteral("DirectHint"))->isChecked());
    EXPECT_EQ(again.edtValidDays->text(), QStringLiteral("3"));
    EXPECT_EQ(again.Picker(QStringLiteral("DefaultControls"))->GetValue(), QString());
    EXPECT_EQ(again.Radio(QStringLiteral("RiskBtnFocus"))->ItemIndex(), 1);
    EXPECT_EQ(again.cboClassType->currentIndex(), again.cboClassType->count() - 1);
}

// With the parameter at 0 the window shows these settings locked and the save leaves their rows
// alone, so the operator's earlier choices are still there if the parameter is switched on again.
TEST_F(ParamSet, SameReverseSettingsOffWhenTheParameterIsZero)
{
    SetSysParam(10108, QStringLiteral("0"));
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameStockInstr"), QStringLiteral("2"));
    SetSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameReverseBtnFocus"), QStringLiteral("1"));
    TfrmInstrParamSet form(8);
    EXPECT_TRUE(form.Picker(QStringLiteral("HintSameStockInstr"))->ReadOnly());
    EXPECT_FALSE(form.Radio(QStringLiteral("HintSameReverseBtnFocus"))->isEnabled());
    EXPECT_EQ(form.Radio(QStringLiteral("HintSameReverseBtnFocus"))->ItemIndex(), 0);
    // ReadOnly does not matter to a value set from code. The picker now differs from the stored 2,
    // so a save that wrote this setting would be caught by the row changing to 1,2,3.
    form.Picker(QStringLiteral("HintSameStockInstr"))->SetValue(QStringLiteral("1,2,3"));
    EXPECT_TRUE(form.Save());
    EXPECT_EQ(Stored(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameStockInstr")), QStringLiteral("2"));
    EXPECT_EQ(Stored(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameReverseBtnFocus")), QStringLiteral("1"));
    // Had no row before the save and gets no value from it, whereas SavedSettingsComeBack finds
    // the default 1,2 here.
    EXPECT_EQ(Stored(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameOperator")), QString());
}

// The picker does not show key 2, but a save must carry it over. Saved 1,2 shows 1; choosing 3
// stores 2,3. Saved 1 stays 1, so the key is kept and not added.
TEST_F(ParamSet, ElementKeysOfBulkTradeKeepTheSecond)
{
    struct Case {
        const char* saved;
        const char* shown;
        const char* chosen;
        const char* stored;
    } cases[] = {{"1,2,3", "1,3", "1,3", "1,2,3"}, {"1,2", "1", "3", "2,3"}, {"2", "", "", "2"}, {"1", "1", "1", "1"}};
    for (const Case& c : cases) {
        // Replaces what the previous case saved, so every case starts from its own list.
        SetSetting(QStringLiteral("BulkTrade_Instr"), QStringLiteral("SetItems"), QString::fromLatin1(c.saved));
        TfrmInstrParamSet form(6);
        EXPECT_EQ(form.Picker(QStringLiteral("SetItems"))->GetValue(), QString::fromLatin1(c.shown)) << c.saved;
        form.Picker(QStringLiteral("SetItems"))->SetValue(QString::fromLatin1(c.chosen));
        EXPECT_TRUE(form.Save());
        EXPECT_EQ(Stored(QStringLiteral("BulkTrade_Instr"), QStringLiteral("SetItems")), QString::fromLatin1(c.stored))
            << c.saved;
    }
}

TEST_F(ParamSet, ConfirmationLinesAndSize)
{
    TConfirmForm form;
    const QStringList lines = {QStringLiteral("基金：恒远稳健增长混合"), QStringLiteral("组合：蓝筹组合"),
                               QStringLiteral("证券：600000 浦发银行"), QStringLiteral("方向：买入"),
                               QStringLiteral("数量：10,000")};
    form.SetLines(lines);
    for (int i = 0; i < 5; ++i) {
        // Labels are found by name, Lbl0 to Lbl4, numbered in the order of the lines.
        auto* label = Child<QLabel>(form.pnlClient, qPrintable(QStringLiteral("Lbl%1").arg(i)));
        ASSERT_NE(label, nullptr) << i;
        // Lines are 20 pixels apart from a margin of 10: the fifth label sits at y = 10 + 20 × 4 =
        // 90.
        EXPECT_EQ(label->pos(), QPoint(10, 10 + 20 * i));
        EXPECT_EQ(label->text(), lines.at(i));
    }
    // The height grows with the text: five lines of 20 make 100, to which the button bar and a
    // fixed 55 are added.
    EXPECT_EQ(form.height(), 100 + form.pnlBar->height() + 55);
    // Each hook serves one dialog, so it is set again before the second call. The confirm button
    // gives true, the cancel button false.
    WhenModal([](QWidget* box) { Child<QPushButton>(box, "btnConfirm")->click(); });
    EXPECT_TRUE(ShowConfirmForm(lines));
    WhenModal([](QWidget* box) { Child<QPushButton>(box, "btnCancel")->click(); });
    EXPECT_FALSE(ShowConfirmForm(lines));
}

TEST_F(ParamSet, ScreensSettingsWindow)
{
    TARN_SCREENS_ONLY();
    TfrmInstrParamSet form(8);
    form.show();
    testing_support::SaveScreen(&form, QStringLiteral("instrparamset.png"));
    // Turns to the second page, so that the next picture shows that one.
    form.pcParams->setCurrentIndex(1);
    testing_support::SaveScreen(&form, QStringLiteral("instrparamset_focus.png"));
}

}  // namespace
