// The defaults dialog against the back office's operator configuration: fallbacks, the
// three-part combo, containers it walks and those it does not, one bad stored value, and
// the panel helpers.

#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/tests/pickerfixture.h"

#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace {

// Builds a small defaults form by hand, one control for each kind of stored value, and checks how
// toperconfigure rows are laid over it. The constructor sets the designed values and then calls
// FormCreate, so a test reads either a stored value or the design showing through. The round trip
// builds three dialogs in turn over the same operator's rows: the first loads and saves, the
// second shows what was saved, the third shows that cancelling changed nothing. The panel helpers
// are tested apart from the dialog.
struct Dialog : TfrmParamSetting {
    TKwCheckBox* chkDefault = new TKwCheckBox(QStringLiteral("默认"), pnlBase);
    TKwCheckBox* chkTwo = new TKwCheckBox(QStringLiteral("二"), pnlBase);
    TKwComboBox* cbbDir = new TKwComboBox(pnlBase);
    TRadioGroup* rgMode = new TRadioGroup(QStringLiteral("方式"), pnlBase);
    TKwDateTimePicker* dtpTime = new TKwDateTimePicker(pnlBase);
    TPageControl* pages = new TPageControl(pnlBase);
    TTabSheet* sheet = new TTabSheet;
    TGroupBox* group = new TGroupBox(QStringLiteral("数量"), sheet);
    TKwEdit* edtAmount = new TKwEdit(group);
    QScrollArea* scroll = new QScrollArea(pnlBase);
    // Has no parent here; setWidget in the constructor hands it to the scroll box, which is then
    // the only way to reach it.
    TKwEdit* edtHidden = new TKwEdit;
    // Created last, so it is the last child of pnlBase and follows the controls whose stored
    // values are unusable.
    TKwEdit* edtLast = new TKwEdit(pnlBase);

    Dialog()
    {
        pages->addTab(sheet, QStringLiteral("页"));
        scroll->setWidget(edtHidden);
        // The first two items share key 1, so the third part has to decide: a stored 1|2 means the
        // second item.
        cbbDir->addItems({QStringLiteral("1|买入|1"), QStringLiteral("1|买入担保|2"), QStringLiteral("2|卖出|1")});
        rgMode->SetItems({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
        rgMode->SetItemIndex(1);
        dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        dtpTime->setTime(QTime(9, 30, 0));
        // The keyword is the vc_key a control is stored under, so these names must match the keys
        // in the insert below.
        for (auto [w, key] : std::initializer_list<std::pair<QWidget*, const char*>>{{chkDefault, "chkDefault"},
                                                                                     {chkTwo, "chkTwo"},
                                                                                     {cbbDir, "cbbDir"},
                                                                                     {rgMode, "rgMode"},
                                                                                     {dtpTime, "dtpTime"},
                                                                                     {edtAmount, "edtAmount"},
                                                                                     {edtHidden, "edtHidden"},
                                                                                     {edtLast, "edtLast"}})
            SetHelpKeyword(w, QString::fromLatin1(key));
        // Has to come last: it finds rows by keyword and leaves a control's present value where
        // the row is unusable.
        FormCreate();
    }
};

class ParamSetting : public picker_testing::CacheTest { };

TEST_F(ParamSetting, DefaultsRoundTripThroughTheBackOffice)
{
    // There is no row for chkDefault on purpose. The rows belong to operator 2 and the test calls
    // no LoginAs, so it relies on the fixture running as that operator.
    Exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                        "(2, 'Instruction_Direct', 'DefaultControls', '1'), (2, 'Instruction_Direct', 'chkTwo', '2'), "
                        "(2, 'Instruction_Direct', 'cbbDir', '1|2'), (2, 'Instruction_Direct', 'rgMode', 'x'), "
                        "(2, 'Instruction_Direct', 'dtpTime', '250000'), (2, 'Instruction_Direct', 'edtAmount', '300'), "
                        "(2, 'Instruction_Direct', 'edtHidden', 'no'), (2, 'Instruction_Direct', 'edtLast', 'last')"));
    // The insert goes to the table directly, so the cached copy is reloaded before a dialog reads
    // it.
    RefreshMemStore(QStringLiteral("toperconfigure"));
    {
        // The block destroys this dialog before the next is built, so later values can only come
        // from the store.
        Dialog d;
        EXPECT_EQ(d.Section(), QStringLiteral("Instruction_Direct"));
        EXPECT_TRUE(d.chkDefault->isChecked()) << "nothing stored: the section's DefaultControls";
        EXPECT_FALSE(d.chkTwo->isChecked()) << "a stored 2 is not 1";
        EXPECT_EQ(d.cbbDir->currentIndex(), 1) << "key and third code pick the item";
        EXPECT_EQ(d.rgMode->ItemIndex(), 1) << "a value that is no number keeps the designed one";
        EXPECT_EQ(d.dtpTime->time(), QTime(9, 30, 0)) << "a time past 23:59:59 keeps the designed one";
        EXPECT_EQ(d.edtAmount->text(), QStringLiteral("300")) << "a group box in a tab sheet is walked";
        EXPECT_EQ(d.edtHidden->text(), QString()) << "a scroll box is not";
        EXPECT_EQ(d.edtLast->text(), QStringLiteral("last")) << "a bad value does not stop the later ones";

        d.chkDefault->setChecked(false);
        d.cbbDir->setCurrentIndex(2);
        d.rgMode->SetItemIndex(2);
        d.dtpTime->setTime(QTime(14, 5, 9));
        d.edtAmount->setText(QStringLiteral("500"));
        d.BtnYes->click();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    Dialog again;
    EXPECT_FALSE(again.chkDefault->isChecked());
    EXPECT_EQ(again.cbbDir->currentIndex(), 2);
    EXPECT_EQ(again.rgMode->ItemIndex(), 2);
    EXPECT_EQ(again.dtpTime->time(), QTime(14, 5, 9));
    EXPECT_EQ(again.edtAmount->text(), QStringLiteral("500"));
    QString stored;
    TMemStoreRef<IOperconfigure> conf("Operconfigure");
    // Item 2 is 2|卖出|1; its name is left out and first and third parts are stored.
    conf->ReadValue(QStringLiteral("Instruction_Direct"), QStringLiteral("cbbDir"), QString(), stored);
    EXPECT_EQ(stored, QStringLiteral("2|1"));

    // 取消 keeps every stored value
    again.edtAmount->setText(QStringLiteral("900"));
    again.BtnNo->click();
    Dialog third;
    EXPECT_EQ(third.edtAmount->text(), QStringLiteral("500"));
}

// Here the settings are found by object name under a section, not by help keyword.
TEST_F(ParamSetting, PanelFlagsByControlName)
{
    TPanel panel;
    auto* chk = new TKwCheckBox(QStringLiteral("a"), &panel);
    chk->setObjectName(QStringLiteral("chkAuto"));
    auto* spin = new TSpinEdit(&panel);
    spin->setObjectName(QStringLiteral("speSeconds"));
    // Neither the default 60 nor the saved 45, so each load has to change it.
    spin->setValue(5);
    LoadPanelFlags(&panel, QStringLiteral("Dispense"));
    EXPECT_EQ(spin->value(), 60) << "nothing stored: 60";
    EXPECT_FALSE(chk->isChecked());
    chk->setChecked(true);
    // The spin box still holds 60, so reading 45 back shows that the argument is what gets stored.
    SavePanelFlags(&panel, QStringLiteral("Dispense"), QStringLiteral("45"));
    chk->setChecked(false);
    LoadPanelFlags(&panel, QStringLiteral("Dispense"));
    EXPECT_TRUE(chk->isChecked());
    EXPECT_EQ(spin->value(), 45);
}

}  // namespace
