/*
 * Drives the quote box form and its list without a user. A fake picker supplies securities, the
 * form's button handlers are called directly, and results are read back from the grid and from an
 * ini file. The operator number in the shared host state chooses that file, so the tests that use
 * it set the number before they build a Box. The list and the market limit are checked first
 * without a form, and the last test renders the form to a picture.
 */
#include "quotes/apphqbox.h"

#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/screens.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The login operator, as the main program would tell it.
void SetOperator(const QString& no)
{
    // The host state is shared, hence the lock. The number outlives the test that set it, so a
    // test must not rely on what an earlier one left.
    std::lock_guard lock(testing_support::host::Lock());
    testing_support::host::State().operatorNo = no;
}

// A picker with the security already chosen.
class FakePicker : public IHqBoxStockPicker {
public:
    // The edit starts without a parent and is not deleted by this class; a widget that adopts it
    // as a child then owns it.
    FakePicker() : widget_(new QLineEdit) { }
    QWidget* Widget() override { return widget_; }
    QString GetStockName() const override { return name; }
    QString GetStockCode() const override { return code; }
    QString GetInterCode() const override { return inter; }
    QString GetMarketNo() const override { return market; }
    void SetMarketLimit(const QString& l) override { limit = l; }
    // Empties only the four strings. The edit's text and the market limit stay as they were.
    void Clear() override { name.clear(), code.clear(), inter.clear(), market.clear(); }
    void ResetValidation() override { ++resets; }
    void choose(const QString& n, const QString& c, const QString& m, const QString& i)
    {
        // The arguments come as name, code, market, inter, while the fields are declared with
        // inter before market. All are strings, so a swapped pair would still compile.
        name = n, code = c, market = m, inter = i;
        widget_->setText(c + QLatin1Char(' ') + n);
    }

    QString name, code, inter, market, limit;
    int resets = 0;

private:
    QLineEdit* widget_;
};

struct Box {
    // The members are initialised in the order they are declared, so picker must stay above form:
    // the form takes ownership of the same object, and the raw pointer is good only while the form
    // lives.
    Box() : picker(new FakePicker), form(std::unique_ptr<IHqBoxStockPicker>(picker)) { }
    void add(const char* name, const char* code, const char* market = "1")
    {
        // The inter code is derived from the market: "600000" with "1" gives 600000SS, "000001"
        // with "2" gives 000001SZ.
        picker->choose(QString::fromUtf8(name), QLatin1String(code), QLatin1String(market),
                       QLatin1String(code) + (market[0] == '1' ? QStringLiteral("SS") : QStringLiteral("SZ")));
        form.btnAddClick();
    }
    QStringList names() const
    {
        // Reads column 0 from top to bottom, so a comparison covers the order as well as the
        // content. Each row must have an item there.
        QStringList out;
        for (int r = 0; r < form.Grid()->rowCount(); ++r)
            out << form.Grid()->item(r, 0)->text();
        return out;
    }
    FakePicker* picker;
    TfrmHqBox form;
};

QString FileText(const QString& path)
{
    // A file that cannot be opened gives the same empty string as an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(HqBoxList, EntriesKeepBlanksOutOfTheFile)
{
    const QString entry = THqBoxList::EncodeEntry(QStringLiteral("Pudong Bank A"), QStringLiteral("600000"),
                                                  QStringLiteral("1"), QStringLiteral("600000SS"));
    EXPECT_EQ(entry, QStringLiteral("Pudong\\!\\Bank\\!\\A|600000|1|600000SS"));
    EXPECT_EQ(THqBoxList::EntryField(entry, 0), QStringLiteral("Pudong Bank A"));
    EXPECT_EQ(THqBoxList::EntryField(entry, 1), QStringLiteral("600000"));
    EXPECT_EQ(THqBoxList::EntryField(entry, 3), QStringLiteral("600000SS"));
    // An entry has fields 0 to 3; asking for one past them gives an empty string.
    EXPECT_EQ(THqBoxList::EntryField(entry, 4), QString());

    THqBoxList list;
    // The text splits into four pieces at the commas, and the empty one between the two adjacent
    // commas is dropped, which leaves three.
    list.Load(entry + QStringLiteral(",b|2|1|2SS,,c|3|1|3SS"));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_FALSE(list.Add(QStringLiteral("b|2|1|2SS")));
    // A move returns the index where the entry ends up, so at either end of the list the same
    // index comes back.
    EXPECT_EQ(list.MoveUp(0), 0);
    EXPECT_EQ(list.MoveDown(2), 2);
    EXPECT_EQ(list.MoveDown(0), 1);
    EXPECT_EQ(list.Text(), QStringLiteral("b|2|1|2SS,") + entry + QStringLiteral(",c|3|1|3SS"));
    // Valid indexes are 0 to 2; one outside them is ignored.
    list.Remove(5);
    EXPECT_EQ(list.Count(), 3);
}

TEST(HqBoxList, MarketLimitFromTheCompanysMarkets)
{
    // Either of 1 and 2 brings in both, H counts in upper or lower case, and 7 and 9 add nothing.
    // So "2,h" becomes "1,2,h" and "7,9" becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"1,2,H,7", "1,2,h"}, {"2,h", "1,2,h"}, {"1", "1,2"}, {"2,7", "1,2"}, {"H", "h"}, {"7,9", ""}, {"", ""},
    };
    for (const auto& [markets, limit] : cases)
        EXPECT_EQ(HqBoxMarketLimit(QLatin1String(markets)), QLatin1String(limit)) << markets;
}

TEST(HqBox, AddMoveDeleteAndOkWriteTheList)
{
    ProbeSkin skin;
    SetOperator(QStringLiteral("3"));
    Box box;
    box.form.show();
    EXPECT_EQ(box.form.Grid()->rowCount(), 0);
    EXPECT_FALSE(box.form.Grid()->horizontalHeader()->isVisible()) << "the list has no title row";
    // The blank in this name is deliberate: it makes the saved file show the encoding and the
    // second box the decoding.
    box.add("浦发 银行", "600000");
    box.add("平安银行", "000001", "2");
    box.add("万科A", "000002", "2");
    EXPECT_EQ(box.names(), (QStringList{QStringLiteral("浦发 银行"), QStringLiteral("平安银行"), QStringLiteral("万科A")}));
    EXPECT_EQ(box.picker->name, QString());  // cleared after adding
    EXPECT_EQ(box.picker->resets, 3);

    box.form.Grid()->setCurrentCell(0, 0);
    box.form.btnUpClick();  // the first row stays
    EXPECT_EQ(box.form.Grid()->currentRow(), 0);
    // The selection follows the moved entry from row 0 to row 1, so repeated clicks keep moving
    // the same one.
    box.form.btnDownClick();
    EXPECT_EQ(box.form.Grid()->currentRow(), 1);
    box.form.Grid()->setCurrentCell(2, 0);
    box.form.btnDownClick();  // the last row stays
    EXPECT_EQ(box.form.Grid()->currentRow(), 2);
    EXPECT_EQ(box.names(), (QStringList{QStringLiteral("平安银行"), QStringLiteral("浦发 银行"), QStringLiteral("万科A")}));
    // Row 2 is still current, so this removes the third entry.
    box.form.btnDeleteClick();
    EXPECT_EQ(box.names().size(), 2);

    box.form.btnOkClick();
    EXPECT_EQ(box.form.result(), mrOk);
    const QString file = skin.dir().file(QStringLiteral("config/hq/hq_3.ini"));
    EXPECT_TRUE(FileText(file).contains(QStringLiteral("LOL=平安银行|000001|2|000001SZ,浦发\\!\\银行|600000|1|600000SS")))
        << FileText(file).toStdString();

    // Built after the save, so its rows can only come from the file.
    Box again;
    again.form.show();
    EXPECT_EQ(again.names(), (QStringList{QStringLiteral("平安银行"), QStringLiteral("浦发 银行")}));
    again.form.Grid()->setCurrentCell(0, 0);
    // No cell is chosen between the clicks: the second one works only because the remaining row is
    // current after the first.
    again.form.btnDeleteClick();
    again.form.btnDeleteClick();
    again.form.btnDeleteClick();  // nothing left: the grid stays empty
    EXPECT_EQ(again.form.Grid()->rowCount(), 0);
}

TEST(HqBox, DuplicateIsRefusedAndCancelWritesNothing)
{
    ProbeSkin skin;
    SetOperator(QStringLiteral("4"));
    ASSERT_TRUE(WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"), QStringLiteral("a|1|1|1SS")));
    // A value under another key of the same section. It must not appear in the grid, which is why
    // two rows, not three, are expected below.
    ASSERT_TRUE(WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("HIS"), QStringLiteral("b|2|1|2SS")));
    const QString file = skin.dir().file(QStringLiteral("config/hq/hq_4.ini"));
    const QString before = FileText(file);

    Box box;
    box.form.show();
    box.add("浦发银行", "600000");
    QString shown;
    // Must be set up before the second add, because the message box blocks until it is closed. The
    // slash separates the label texts from the title, so the title can be checked by itself.
    testing_support::WhenModal([&](QWidget* modal) {
        for (QLabel* l : modal->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                shown += l->text();
        shown += QLatin1Char('/') + modal->windowTitle();
        static_cast<QDialog*>(modal)->accept();
    });
    box.add("浦发银行", "600000");
    EXPECT_TRUE(shown.contains(QStringLiteral("列表中已有浦发银行。"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/提示"))) << shown.toStdString();
    EXPECT_EQ(box.names().size(), 2);

    box.form.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    EXPECT_EQ(box.form.result(), mrCancel);
    EXPECT_EQ(FileText(file), before);
}

// The operator number names the file: anything but a plain number reads and writes nothing.
TEST(HqBox, OperatorNumberMustBePlain)
{
    ProbeSkin skin;
    for (const char* op : {"../3", "3/x", "", "a1"}) {
        SetOperator(QLatin1String(op));
        EXPECT_EQ(HqBoxFile(), QString()) << op;
        EXPECT_FALSE(WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"), QStringLiteral("x"))) << op;
        // Starts non-empty to show that the read overwrites it, and with an empty string rather
        // than the default "d".
        QString v = QStringLiteral("stale");
        ReadHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"), QStringLiteral("d"), v);
        EXPECT_EQ(v, QString()) << op;
    }
    EXPECT_FALSE(QDir(skin.dir().file(QStringLiteral("config/hq"))).entryList(QDir::Files).size() > 0);
    // The loop leaves "a1" as the operator; the reset keeps it from reaching later tests.
    testing_support::host::ResetHost();
}

// With the real skin of the program folder, copied into a private one.
TEST(Screens, HqBox)
{
    TARN_SCREENS_ONLY();
    const QString bin = QCoreApplication::applicationDirPath();
    if (!QFile::exists(bin + QStringLiteral("/skin/skin.xml")))
        GTEST_SKIP() << "the skin is not in the program folder";
    testing_support::ScopedProgramDir dir;
    QFile::copy(bin + QStringLiteral("/libface.so"), dir.file(QStringLiteral("libface.so")));
    QDirIterator it(bin + QStringLiteral("/skin"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // The path below the skin folder is kept, so files in subfolders land in the same place in
        // the copy.
        const QString to = dir.file(QStringLiteral("skin/") + QDir(bin + QStringLiteral("/skin")).relativeFilePath(from));
        // QFile::copy does not create missing folders.
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
    }
    SetOperator(QStringLiteral("3"));
    WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"),
                    QStringLiteral("浦发银行|600000|1|600000SS,平安银行|000001|2|000001SZ,腾讯控股|00700|H|HK00700"));
    Box box;
    // Chosen but not added, so the picker has text while the list keeps its three entries.
    box.picker->choose(QStringLiteral("万科A"), QStringLiteral("000002"), QStringLiteral("2"), QStringLiteral("000002SZ"));
    box.form.show();
    testing_support::SaveScreen(&box.form, "hqbox.png");
}
