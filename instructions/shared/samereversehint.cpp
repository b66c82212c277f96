/*
 * Shows a modal prompt with up to two grids of instruction rows, one per SQL statement, and turns
 * the button pressed into a bool. ShowSameReverseHint drives the order: account line, queries,
 * FitPanels, then exec, whose first show event runs FormShow to pick the columns and apply the
 * size. The steps share width_ and height_, which are adjusted as plain numbers and reach the
 * window only in FormShow, so each adjustment has to come before the form is shown. The grids get
 * their models in OpenQueries, so FitPanels and FormShow rely on it having run.
 */
#include "instructions/shared/samereversehint.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/business/k5public.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace instructions {

namespace {

// The eight columns in their order over the caller's rows; the fields the table does not name
// stay hidden.
const TDataGridColumn kColumns[] = {
    {"l_daily_instruction_no", kwfield::ftInteger, 0, "指令序号"},
    {"l_instruction_no", kwfield::ftInteger, 0, "预置指令序号"},
    {"l_fund_id", kwfield::ftInteger, 0, "账户"},
    {"l_basecombi_id", kwfield::ftInteger, 0, "组合"},
    {"l_amount", kwfield::ftFloat, 0, "指令数量"},
    {"l_total_amount", kwfield::ftFloat, 0, "指令数量"},
    {"en_price1", kwfield::ftFloat, 0, "指令价格"},
    {"c_instruction_status", kwfield::ftString, 0, "指令状态"},
};

// The texts the desk reads over the caller's rows; a cancelled instruction's row in red.
TDataGridModel* HintRowsModel(TKwDataSet* Rows, QObject* Parent)
{
    // The grid passed as Parent gets the model, while the dataset stays with the form; the model
    // only reads from it.
    auto* m = new TDataGridModel(Rows, Parent);
    // The names depend on the ids alone.
    m->SetCaptionFields({QStringLiteral("L_FUND_ID"), QStringLiteral("L_BASECOMBI_ID")});
    // Maps a stored value to the text in the cell; a field not named here falls through to the
    // stored value at the end.
    m->Text = [](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (IsField(Field, "L_FUND_ID"))
            return FundName(Value.toInt());
        if (IsField(Field, "L_BASECOMBI_ID"))
            return CombiName(Value.toInt());
        // Whole units with thousands separators: 1234567 reads 1,234,567.
        if (IsField(Field, "L_AMOUNT") || IsField(Field, "L_TOTAL_AMOUNT"))
            return FormatFloatMask(Value.toDouble(), u"#,##0");
        // The sign of the price selects the text: 0 reads 市价, 12.5 reads 12.5000 and a negative
        // price leaves the cell blank. Empty text converts to 0 and so also reads 市价.
        if (IsField(Field, "EN_PRICE1")) {
            const double price = Value.toDouble();
            return price == 0 ? QStringLiteral("市价") : price > 0 ? FormatFloatMask(price, u"#,##0.0000") : QString();
        }
        if (IsField(Field, "C_INSTRUCTION_STATUS")) {
            return DictionaryName(40308, Value);
        }
        // The numbers as stored, never grouped.
        return Value;
    };
    // Compares the raw stored status, because Text has already replaced the code with its
    // dictionary name in what the cell shows. The invalid QColor leaves the row without a colour
    // of its own.
    m->Colour = [m](int Row) {
        return m->Raw(Row, QLatin1StringView("C_INSTRUCTION_STATUS")) == QLatin1String("3") ? QColor(Qt::red) : QColor();
    };
    return m;
}

// Builds one heading with its grid and hands both back through the reference parameters, so the
// caller's members are set by the call. The fixed height is the same constant that setupUi adds to
// height_ and FitPanels takes off again.
QWidget* RowsPanel(const char* name, const char* headName, const QString& head, QLabel*& heading, QTableView*& grid,
                   const char* gridName, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedHeight(TfrmHintSameReverse::kPanelHeight);
    heading = new QLabel(head, panel);
    heading->setObjectName(QString::fromLatin1(headName));
    // A selected row: white on the highlight colour, or on red for a red row.
    grid = MakeDataGrid(
        panel, QString::fromLatin1(gridName),
        {.selection = QAbstractItemView::ExtendedSelection, .rowColours = true, .verticalBar = Qt::ScrollBarAlwaysOn});
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(heading);
    lay->addWidget(grid);
    return panel;
}

// Closes the dataset and clears its old statement first, so an empty Sql leaves it inactive rather
// than holding earlier rows. Later code tests Active() for that reason. True means at least one
// row was found.
bool Open(TKwDataSet& q, const QString& Sql, const TSqlBinds& Binds)
{
    q.Close();
    q.SetSQLText(QString());
    if (Sql.isEmpty())
        return false;
    SetBoundSql(q, Sql, Binds);
    q.Open();
    return !q.IsEmpty();
}

}  // namespace

TfrmHintSameReverse::TfrmHintSameReverse(QWidget* parent)
    : TKwForm(parent), QrySame(std::make_unique<TKwDataSet>()), QryReverse(std::make_unique<TKwDataSet>())
{
    QrySame->SetSyncReq(true);
    QryReverse->SetSyncReq(true);
    // The widget pointers have no initialisers, so they must be set here before another method
    // uses them.
    setupUi();
}

TfrmHintSameReverse::~TfrmHintSameReverse() = default;

void TfrmHintSameReverse::setupUi()
{
    setObjectName(QStringLiteral("frmHintSameReverse"));
    SetCaption(QStringLiteral("同反向指令信息提示"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    QWidget* client = Client();
    auto* root = new QVBoxLayout(client);
    root->setContentsMargins(4, 4, 4, 4);

    pnlTop = new QWidget(client);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(28);
    lbl1 = new QLabel(pnlTop);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    (new QHBoxLayout(pnlTop))->addWidget(lbl1);
    pnlTop->layout()->setContentsMargins(4, 0, 4, 0);
    root->addWidget(pnlTop);

    auto* middle = new QHBoxLayout;
    pnlLeft = new QWidget(client);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setFixedWidth(kLeftWidth);
    Panel5 = new QLabel(QStringLiteral("账户组合："), pnlLeft);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    trvCombi = new QTreeWidget(pnlLeft);
    trvCombi->setObjectName(QStringLiteral("trvCombi"));
    trvCombi->setHeaderHidden(true);
    trvCombi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(Panel5);
    left->addWidget(trvCombi);
    middle->addWidget(pnlLeft);
    auto* rows = new QVBoxLayout;
    // The stretch sits above both panels and pushes them to the bottom of the column.
    rows->addStretch();
    pnlSame = RowsPanel("pnlSame", "pnl3", QStringLiteral("同向指令："), pnl3, dbgdSame, "dbgdSame", client);
    pnlReverse = RowsPanel("pnlReverse", "pnl2", QStringLiteral("反向指令："), pnl2, dbgdReverse, "dbgdReverse", client);
    rows->addWidget(pnlSame);
    rows->addWidget(pnlReverse);
    middle->addLayout(rows, 1);
    root->addLayout(middle, 1);

    pnlButton = new QWidget(client);
    pnlButton->setObjectName(QStringLiteral("pnlButton"));
    pnlButton->setFixedHeight(36);
    btnGoOn = new QPushButton(QStringLiteral("继续"), pnlButton);
    btnGoOn->setObjectName(QStringLiteral("btnGoOn"));
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlButton);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* bar = new QHBoxLayout(pnlButton);
    bar->addStretch();
    bar->addWidget(btnGoOn);
    bar->addWidget(btnCancel);
    root->addWidget(pnlButton);
    // The buttons only end exec with accept or reject; ShowSameReverseHint translates that code
    // for its caller.
    connect(btnGoOn, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // 28 and 36 repeat the fixed heights of pnlTop and pnlButton and must change with them. With
    // two panels of 150 the sum starts at 388; FitPanels brings it to 238 when one panel goes.
    height_ = 28 + 2 * kPanelHeight + 36 + 24;
}

bool TfrmHintSameReverse::OpenQueries(const QString& SameSql, const QString& ReverseSql, const TSqlBinds& SameBinds,
                                      const TSqlBinds& ReverseBinds)
{
    // Both results are stored before they are combined, since a direct || would skip the second
    // query as soon as the first found rows.
    const bool same = Open(*QrySame, SameSql, SameBinds);
    const bool reverse = Open(*QryReverse, ReverseSql, ReverseBinds);
    InstallColumns(dbgdSame, HintRowsModel(QrySame.get(), dbgdSame), kColumns);
    InstallColumns(dbgdReverse, HintRowsModel(QryReverse.get(), dbgdReverse), kColumns);
    for (QTableView* grid : {dbgdSame, dbgdReverse}) {
        // The table's order, whatever order the statement brings the fields in.
        auto* rows = static_cast<TDataGridModel*>(grid->model())->DataSet();
        QHeaderView* header = grid->horizontalHeader();
        // place advances only for fields the statement returned, so a missing one leaves no gap:
        // without l_total_amount, en_price1 moves to place 5 instead of 6. moveSection wants
        // visual positions, hence the lookup from the field's index, which earlier moves may have
        // shifted.
        int place = 0;
        for (const TDataGridColumn& c : kColumns)
            if (TKwField* f = rows->Active() ? rows->FindField(QLatin1String(c.field)) : nullptr)
                header->moveSection(header->visualIndex(f->Index()), place++);
        // Rows come in the statement's order until a title is clicked.
        grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        // Enabling sorting makes the view sort at once by the header's current indicator, so the
        // indicator has to be cleared before this line.
        grid->setSortingEnabled(true);
    }
    return same || reverse;
}

// Compares the text's pixel width with the line's room, width_ less the two margins of 4. With
// width_ 820 the room is 812: a text of 400 fits because twice its width is 800, while one of 500
// adds 1000 - 20 - 812 = 168 and gives 988.
void TfrmHintSameReverse::SetAccountLine(int FundId, int CombiId)
{
    lbl1->setText(GetAccountCaption() + QStringLiteral("：") + FundName(FundId) + QStringLiteral("    组合：") +
                  CombiName(CombiId));
    const int label = lbl1->fontMetrics().horizontalAdvance(lbl1->text());
    const int panel = width_ - 8;
    if (panel < 2 * label)
        width_ += 2 * label - 20 - panel;
}

// Call it once, after OpenQueries: each call takes the heights off again. A dataset that was never
// opened counts as one without rows.
void TfrmHintSameReverse::FitPanels()
{
    if (!QrySame->Active() || QrySame->IsEmpty()) {
        pnlSame->hide();
        height_ -= kPanelHeight;
    }
    if (!QryReverse->Active() || QryReverse->IsEmpty()) {
        // Releases the fixed height, so that the remaining panel can take the room the layout has
        // left.
        pnlSame->setMinimumHeight(0);
        pnlSame->setMaximumHeight(QWIDGETSIZE_MAX);
        pnlReverse->hide();
        height_ -= kPanelHeight;
    }
}

void TfrmHintSameReverse::showEvent(QShowEvent* event)
{
    // FormShow subtracts from width_, so a second run on a later show would shrink the dialog
    // again.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    TKwForm::showEvent(event);
}

void TfrmHintSameReverse::FormShow()
{
    // A '2' anywhere in the parameter selects the narrow form, in which both grids lose the amount
    // and the price and the dialog loses 200 pixels.
    const bool narrow = GetSystemParameter(10108, QStringLiteral("1")).toString().contains(QLatin1Char('2'));
    // Preset instructions show their total amount, daily ones the amount of the day.
    const char* shown = Kind != 0 ? "l_total_amount" : "l_amount";
    // Both amount columns carry the same title, so one is always hidden. Kind 0 hides
    // l_total_amount and l_instruction_no; another Kind hides l_amount and l_daily_instruction_no.
    const char* hidden[] = {Kind != 0 ? "l_amount" : "l_total_amount",
                            Kind != 0 ? "l_daily_instruction_no" : "l_instruction_no"};
    for (QTableView* grid : {dbgdSame, dbgdReverse}) {
        for (const char* field : {shown, "en_price1"})
            ShowColumn(grid, QLatin1String(field), !narrow);
        for (const char* field : hidden)
            ShowColumn(grid, QLatin1String(field), false);
    }
    if (narrow)
        width_ -= 200;
    // Without the tree panel a width of 820 falls to 640, or to 440 in the narrow form.
    if (Mode == 1) {
        pnlLeft->hide();
        width_ -= kLeftWidth;
    }
    // The size must be final before the move below, which centres the dialog by its own rect().
    // With no other active window the position is left alone.
    SetClientSize(width_, height_);
    if (QWidget* main = QApplication::activeWindow(); main && main != this)
        move(main->geometry().center() - rect().center());
    QString focus;
    // A '1' in the operator's setting puts the focus on btnCancel; the default "0" puts it on
    // btnGoOn.
    GetOperatorParam(QStringLiteral("Instruction_Direct"), QStringLiteral("HintSameReverseBtnFocus"), QStringLiteral("0"),
                     focus);
    (focus.contains(QLatin1Char('1')) ? btnCancel : btnGoOn)->setFocus();
}

// Mode is fixed at 1, so the tree panel stays hidden on this path. The early return answers true
// without showing a dialog, which callers can't tell apart from the user pressing 继续.
bool ShowSameReverseHint(int Kind, const QString& SameSql, const QString& ReverseSql, int FundId, int CombiId,
                         const TSqlBinds& SameBinds, const TSqlBinds& ReverseBinds)
{
    TfrmHintSameReverse form;
    form.Mode = 1;
    form.Kind = Kind;
    form.SetAccountLine(FundId, CombiId);
    if (!form.OpenQueries(SameSql, ReverseSql, SameBinds, ReverseBinds))
        return true;
    form.FitPanels();
    // The close box rejects as "取消" does.
    return form.exec() != QDialog::Rejected;
}

}  // namespace instructions
