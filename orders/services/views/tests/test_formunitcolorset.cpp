// The profit and loss colours: the colour texts both ways and the dialog's save rules.
#include "orders/services/views/formunitcolorset.h"
#include "orders/services/views/tests/viewdesk.h"

#include "framework/data/common/syspublicdb.h"
#include "testing/screens.h"

#include <QLabel>
#include <QPushButton>

namespace {

using namespace orders;

// Each text is read with magenta as the default, so a text that isn't understood shows up as
// magenta instead of passing by chance. The written text may differ from the one read: names are
// matched in any case and come back in one spelling, clLtGray comes back as clSilver, and a number
// whose colour has a name comes back as that name.
TEST(ColorText, NamesAndNumbersBothWays)
{
    struct Case {
        const char* text;
        QColor color;
        const char* written;  // what the colour is written back as
    };
    // The numbers hold blue, green and red from the high byte to the low one: $00336699 is blue
    // 0x33, green 0x66, red 0x99. That is why 255 reads as pure red.
    const Case cases[] = {
        {"clRed", QColor(255, 0, 0), "clRed"},
        {"clgreen", QColor(0, 128, 0), "clGreen"},
        {"clSkyBlue", QColor(0xA6, 0xCA, 0xF0), "clSkyBlue"},
        {"clLtGray", QColor(192, 192, 192), "clSilver"},
        {"$00336699", QColor(0x99, 0x66, 0x33), "$00336699"},
        {"$0000FF", QColor(255, 0, 0), "clRed"},
        {"255", QColor(255, 0, 0), "clRed"},
        {"$000A0B0C", QColor(0x0C, 0x0B, 0x0A), "$000A0B0C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QColor read = TextToColor(QString::fromLatin1(c.text), Qt::magenta);
        EXPECT_EQ(read, c.color);
        EXPECT_EQ(ColorToText(read), QString::fromLatin1(c.written));
    }
}

TEST(ColorText, UnknownTextsGiveTheDefault)
{
    // A misspelt name, a name without its prefix, digits that aren't hex, a value above 24 bits, a
    // negative number and the web notation must all fall back, not give a half-read colour.
    for (const char* text : {"", "clRedd", "red", "$GG0000", "$FF000000", "-1", "#ff0000"})
        EXPECT_EQ(TextToColor(QString::fromLatin1(text), Qt::magenta), QColor(Qt::magenta)) << text;
}

class ColorSet : public SkinnedView {
protected:
    // The default "none" tells a key that was never saved from one that holds a colour text.
    static QString Saved(const QString& key)
    {
        QString v;
        ReadMainLayoutValue(kColorSection, key, QStringLiteral("none"), v);
        return v;
    }
};

// The blocks depend on their order, since each new dialog starts from what the earlier ones left
// saved.
TEST_F(ColorSet, DefaultsChoiceCancelAndSave)
{
    {
        TfrmUnitColorSet dlg;
        dlg.show();
        EXPECT_EQ(dlg.SampleColor(dlg.kwtxtProfit), QColor(Qt::red));
        EXPECT_EQ(dlg.SampleColor(dlg.kwtxtLoss), QColor(0, 128, 0));
        EXPECT_EQ(dlg.lblProfit->palette().color(QPalette::WindowText), QColor(Qt::red));
        // PickColor stands in for the modal colour dialog, so the click returns at once with a
        // known colour.
        dlg.PickColor = [](const QColor&) { return QColor(0x12, 0x34, 0x56); };
        dlg.btnProfitColor->click();
        EXPECT_EQ(dlg.SampleColor(dlg.kwtxtProfit), QColor(0x12, 0x34, 0x56));
        dlg.btnClose->click();
        EXPECT_EQ(dlg.result(), int(mrCancel));
    }
    EXPECT_EQ(Saved(kProfitColorKey), QStringLiteral("none")) << "cancelling saves nothing";
    {
        TfrmUnitColorSet dlg;
        dlg.show();
        dlg.PickColor = [](const QColor&) { return QColor(); };  // the colour dialog cancelled
        dlg.btnLossColor->click();
        EXPECT_EQ(dlg.SampleColor(dlg.kwtxtLoss), QColor(0, 128, 0));
        dlg.PickColor = [](const QColor&) { return QColor(0x12, 0x34, 0x56); };
        dlg.btnLossColor->click();
        dlg.btnOK->click();
        EXPECT_EQ(dlg.result(), int(mrOk));
    }
    // OK writes both colours, the untouched one too. The loss colour 0x12, 0x34, 0x56 is written
    // with red in the low byte, as $00563412.
    EXPECT_EQ(Saved(kProfitColorKey), QStringLiteral("clRed"));
    EXPECT_EQ(Saved(kLossColorKey), QStringLiteral("$00563412"));
    QColor profit, loss;
    LoadProfitLossColors(profit, loss);
    EXPECT_EQ(loss, QColor(0x12, 0x34, 0x56)) << "a colour without a name reads back the same";
    {
        TfrmUnitColorSet dlg;
        dlg.show();
        EXPECT_EQ(dlg.SampleColor(dlg.kwtxtLoss), QColor(0x12, 0x34, 0x56));
        dlg.btnDefault->click();
        EXPECT_EQ(Saved(kLossColorKey), QStringLiteral("$00563412")) << "恢复默认值 alone saves nothing";
        dlg.btnOK->click();
    }
    EXPECT_EQ(Saved(kProfitColorKey), QStringLiteral("clRed"));
    EXPECT_EQ(Saved(kLossColorKey), QStringLiteral("clGreen"));
}

class ScreensColorSet : public ColorSet { };

TEST_F(ScreensColorSet, Dialog)
{
    TARN_SCREENS_ONLY();
    TfrmUnitColorSet dlg;
    dlg.show();
    testing_support::SaveScreen(&dlg, QStringLiteral("unitcolorset.png"));
}

}  // namespace
