// How the combination window's tree reads: the texts of its figure columns by row kind, the
// state pictures of a security with their hints, and the keys a currency row swallows.

#include "orders/combi/frmmultiassetscombi.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/skinresmanager.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>

#include <string>

namespace orders {

namespace {

// Expects a plain number without thousands separators: "1234.5" gives "1,234.50", while an empty
// text, or one that does not parse, such as "1,234", shows as 0.00.
QString Money(const QString& Text)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    return FormatFloatMask(ok ? v : 0, QStringLiteral("#,##0.00"));
}

// The state column: a security row's cell is cleared and at most one picture of its codes drawn,
// centred (never the codes themselves); other rows as the grid draws.
class TStateDelegate : public QStyledItemDelegate {
public:
    TStateDelegate(TKwGridTreeEx* Link, std::function<bool(int)> Security, std::function<const char*(int)> Picture,
                   QObject* parent)
        : QStyledItemDelegate(parent), link_(Link), security_(std::move(Security)), picture_(std::move(Picture))
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!security_ || !security_(index.row())) {
            link_->DrawColumnCell(p, option, index);
            return;
        }
        // The base class is not called for a security row, so the background, including the
        // selection colour, has to be painted here. This also wipes whatever stood in the cell
        // before.
        p->fillRect(option.rect, option.state & QStyle::State_Selected ? option.palette.highlight() : option.palette.base());
        if (const char* key = picture_ ? picture_(index.row()) : nullptr) {
            // Half of the 16 pixel picture is taken off the centre: in a cell 18 pixels wide
            // starting at 0 the centre is 8, so the icon covers 0 to 15.
            const QRect icon(option.rect.center().x() - 8, option.rect.center().y() - 8, 16, 16);
            DrawSkinImageCentered(key, p, icon);
        }
    }

private:
    // Not owned by the delegate; it must stay alive as long as cells are painted.
    TKwGridTreeEx* link_;
    std::function<bool(int)> security_;
    std::function<const char*(int)> picture_;
};

}  // namespace

// Each position of the "|" separated codes has one value that counts: "1" in the first, "3" in the
// second, "4" in the third. The first match wins, so "1|3|0" gives 1 and "0|3|4" gives 3. Missing
// positions read as empty, so a short or empty text gives 0.
int TfrmMultiAssetsCombi::EffectState(const QString& Codes)
{
    const QStringList parts = Codes.split(QLatin1Char('|'));
    if (parts.value(0) == u"1")
        return 1;
    if (parts.value(1) == u"3")
        return 3;
    if (parts.value(2) == u"4")
        return 4;
    return 0;
}

QString TfrmMultiAssetsCombi::EffectHint(const QString& Codes)
{
    // Goes through EffectState like the picture does, so hint and picture cannot disagree when
    // several codes are set.
    switch (EffectState(Codes)) {
    case 1:
        return QStringLiteral("停牌");
    case 3:
        return QStringLiteral("涨停");
    case 4:
        return QStringLiteral("跌停");
    default:
        return QStringLiteral("正常");
    }
}

// Row is the row number as the grid shows it, not a record number. The result is null while the
// dataset is closed or when no node stands there, so callers test it before use.
TTreeRowData* TfrmMultiAssetsCombi::VisibleRow(int Row) const
{
    TjwTreeNode* node = KWTreeQry1->Active() ? KWTreeQry1->GetRootNode()->GetVisibleNode(Row) : nullptr;
    return node ? node->RowData : nullptr;
}

// Chooses the shown text by row level, caption and field. The order of the tests matters: columns
// hidden on dimension rows go first, then the currency value, which is shown even when nothing is
// stored, then the blank for empty texts, and last the number formats. Stored is only read, never
// changed; without a row it is returned as it came.
QString TfrmMultiAssetsCombi::CellText(int Row, const char* Field, const QString& Stored)
{
    TTreeRowData* row = VisibleRow(Row);
    if (!row)
        return Stored;
    const int level = Level(row);
    const QString name = QString::fromLatin1(Field);
    const QString caption = CaptionOf(row);
    // A level 2 row with one of these captions groups by kind and keeps its figures; other level 2
    // rows are treated like level 1 and blanked below.
    const bool groupOfKind = caption == u"资金" || caption == u"证券" || caption == u"科目";
    // Dimension rows carry no figures of their own.
    static const QStringList hidden{QStringLiteral("l_instr_amount"),           QStringLiteral("l_current_amount"),
                                    QStringLiteral("en_target_total_ratio"),    QStringLiteral("en_current_total_ratio"),
                                    QStringLiteral("en_target_value_currency"), QStringLiteral("en_exchge_balance_ratio")};
    if ((level == 1 || (level == 2 && !groupOfKind)) && hidden.contains(name))
        return QString();
    // Stands before the test for empty text on purpose: a level 1 row with nothing stored still
    // reads "总资产:0.00" and not blank. A stored "1234.5" on a level 5 row gives "现金余额:1,234.50".
    if (IsField(name, "en_current_value_currency")) {
        if (level == 1)
            return QStringLiteral("总资产:") + Money(Stored);
        if (level == 5)
            return QStringLiteral("现金余额:") + Money(Stored);
        return Money(Stored);
    }
    if (Stored.trimmed().isEmpty())
        return QString();
    // The same column holds money on level 5 rows and under the caption "资金", hence two decimals
    // there; elsewhere it counts pieces and shows none.
    if (IsField(name, "l_current_amount")) {
        bool ok = false;
        const double v = Stored.toDouble(&ok);
        return FormatFloatMask(ok ? v : 0,
                               level == 5 || caption == u"资金" ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0"));
    }
    if (IsField(name, "en_target_total_ratio"))
        return Money(Stored);
    if (IsField(name, "c_market_no"))
        return MarketName(Stored, TNameFallback::Code);
    // Formatted by the field where no rule applies.
    for (const char* n :
         {"en_current_total_ratio", "en_exchge_balance_ratio", "en_target_value_currency", "en_exchge_balance_ratio"})
        if (name == QLatin1String(n))
            return Money(Stored);
    // Of the fields SetUpCombiDisplay connects to this method, only l_instr_amount comes this far.
    // A text that is no number shows as 0.
    bool ok = false;
    const double v = Stored.toDouble(&ok);
    return FormatFloatMask(ok ? v : 0, QStringLiteral("#,##0"));
}

// Connects the grid, its dataset and this window: cell texts, state pictures, column order, frozen
// part, colours, edit checks and event filters. The fields must exist by then, as each one is
// looked up by name and one that is missing is passed over.
void TfrmMultiAssetsCombi::SetUpCombiDisplay()
{
    for (const char* n :
         {"l_current_amount", "en_target_total_ratio", "en_current_value_currency", "c_market_no", "l_instr_amount",
          "en_current_total_ratio", "en_target_value_currency", "en_exchge_balance_ratio"}) {
        TjwTreeField* f = F(n);
        if (!f)
            continue;
        // The handler outlives this loop, so it carries its own copy of the field name.
        const std::string name(n);
        f->OnGetText = [this, name](int row, const QString& text) { return CellText(row, name.c_str(), text); };
    }
    // The texts of these columns do not depend on the kind of row, so a number mask is enough and
    // CellText is not involved.
    for (const auto& [n, format] :
         std::initializer_list<std::pair<const char*, const char*>>{{"en_price", "#,##0.0000"},
                                                                    {"en_last_price", "#,##0.0000"},
                                                                    {"l_target_amount", "#,##0"},
                                                                    {"l_enable_amount", "#,##0"},
                                                                    {"l_entrust_amount", "#,##0"},
                                                                    {"l_busin_amount", "#,##0"}})
        if (TjwTreeField* f = F(n))
            f->DisplayFormat = QString::fromLatin1(format);
    if (TjwTreeField* f = F("vc_effect_range")) {
        f->DisplayLabel = QStringLiteral("证券状态");
        f->ReadOnly = true;
        // Second in the grid, just wide enough for its picture.
        DBGridEh1->setColumnHidden(f->Index, false);
        QHeaderView* header = DBGridEh1->header();
        // f->Index is the column's fixed number, while moveSection works with places on the
        // screen, so it has to be translated first.
        header->moveSection(header->visualIndex(f->Index), 1);
        header->resizeSection(f->Index, 18);  // widened to its title once shown
        // The first function tells which rows are securities (level 4), the second which picture
        // they get; null leaves the cell empty, as for a security in its normal state. The grid is
        // passed as parent because a view does not take ownership of its delegates.
        DBGridEh1->setItemDelegateForColumn(f->Index, new TStateDelegate(
                                                          TreeLink(),
                                                          [this](int r) {
                                                              TTreeRowData* row = VisibleRow(r);
                                                              return row && Level(row) == 4;
                                                          },
                                                          [this](int r) -> const char* {
                                                              TTreeRowData* row = VisibleRow(r);
                                                              if (!row || Level(row) != 4)
                                                                  return nullptr;
                                                              switch (EffectState(Text(row, "vc_effect_range"))) {
                                                              case 1:
                                                                  return "png.combi.status_stop";
                                                              case 3:
                                                                  return "png.combi.movetop";
                                                              case 4:
                                                                  return "png.combi.movebottom";
                                                              default:
                                                                  return nullptr;
                                                              }
                                                          },
                                                          DBGridEh1));
    }
    // The first ten columns in their designed order stay in sight while the figures scroll.
    QHeaderView* header = DBGridEh1->header();
    // Place 0 is left as it is, and a listed column already standing there is skipped. The number
    // advances only when a column is moved, so a missing one leaves no gap: without sale_flag,
    // en_current_total_ratio goes to place 5 and not 6. Moves run from left to right, so a later
    // one does not disturb the places already filled.
    int at = 1;
    for (const char* n : {"vc_effect_range", "vc_stock_name", "select_flag", "frozen_flag", "sale_flag",
                          "en_current_total_ratio", "en_exchge_balance_ratio", "en_target_total_ratio", "l_current_amount"})
        if (TjwTreeField* f = F(n); f && header->visualIndex(f->Index) > 0)
            header->moveSection(header->visualIndex(f->Index), at++);
    // The tick columns as narrow as their titles let them (widened to those once shown): the
    // frozen part leaves the figures room.
    for (const char* n : {"select_flag", "frozen_flag", "sale_flag"})
        if (TjwTreeField* f = F(n))
            header->resizeSection(f->Index, 0);
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(DBGridEh1);
    // The column at place 0 plus the nine named above. Change this number together with that list,
    // or the frozen edge falls in the wrong place.
    features->FrozenCols = 10;
    features->ApplyFrozenCols();
    FindEditColumns();
    TreeLink()->OnGetCellParams = [this](int r, int column, bool selected, QFont& font, QColor& back, QColor& fore) {
        DBGridEh1GetCellParams(r, column, selected, font, back, fore);
    };
    KWTreeQry1->SetBeforeEditValue(
        [this](TjwTreeNode* Node, TjwTreeField* Field, bool& CanEdit, const QVariant&, QVariant& NewValue) {
            // While one of these flags is up, the value is let through unchecked and CanEdit keeps
            // what it had.
            if (InternalChange || RecalcBusy || RatioTypingBusy || !Node || !Node->RowData || !Field)
                return;
            // What a group's edit shares out was checked as the group's.
            if (Node->Parent() && Node->Parent()->RowData && Node->Parent()->RowData->Sharing)
                return;
            // The name is lowered so that the check can compare field names in one spelling.
            CheckTypedValue(Node->RowData, Field->FieldName.toLower(), CanEdit, NewValue);
        });
    // Tooltip events arrive at the viewport but key presses at the grid itself, so eventFilter has
    // to be installed on both.
    DBGridEh1->viewport()->installEventFilter(this);
    DBGridEh1->installEventFilter(this);
    // The state column stands among the frozen ones: the mouse rests on their view, not the grid.
    if (QTableView* frozen = features->FrozenView())
        frozen->viewport()->installEventFilter(this);
}

// Pos is in the coordinates of the grid's viewport; a point over the frozen part must be looked up
// in that view and given to HintOf instead.
QString TfrmMultiAssetsCombi::HintAt(const QPoint& Pos)
{
    return HintOf(DBGridEh1->indexAt(Pos));
}

// Gives the hint for a state cell and an empty text for any other column. The index may come from
// the grid or from its frozen view, since only its row and column numbers are used.
QString TfrmMultiAssetsCombi::HintOf(const QModelIndex& Index)
{
    TjwTreeField* state = F("vc_effect_range");
    if (!Index.isValid() || !state || Index.column() != state->Index) {
        // No valid cell has these numbers, so the next visit to the state column reads the codes
        // afresh.
        HintCell = {-1, -1};
        hintText_.clear();
        return hintText_;
    }
    // Read again only when the mouse entered another cell.
    const QPoint cell(Index.column(), Index.row());
    if (cell != HintCell) {
        HintCell = cell;
        TTreeRowData* row = VisibleRow(Index.row());
        // Every row tells its state; one without codes (a group) reads as normal.
        hintText_ = row ? EffectHint(Text(row, "vc_effect_range")) : QString();
    }
    return hintText_;
}

// Answers tooltips over the state column and swallows keys on currency rows; whatever is not
// handled here goes on to the base form. During busy_ the tree's rows are not read for a hint.
bool TfrmMultiAssetsCombi::eventFilter(QObject* Watched, QEvent* E)
{
    const TDBGridEhFeatures* features = TDBGridEhFeatures::Find(DBGridEh1);
    QTableView* frozen = features ? features->FrozenView() : nullptr;
    const bool overFrozen = frozen && Watched == frozen->viewport();
    if ((Watched == DBGridEh1->viewport() || overFrozen) && E->type() == QEvent::ToolTip && !busy_) {
        auto* help = static_cast<QHelpEvent*>(E);
        // The event's position is relative to the view it came from, so each view must look up its
        // own index.
        const QString hint = overFrozen ? HintOf(frozen->indexAt(help->pos())) : HintAt(help->pos());
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, static_cast<QWidget*>(Watched));
        // Handled even when there is no hint, so that the view does not put up a tooltip of its
        // own.
        return true;
    }
    if (Watched == DBGridEh1 && E->type() == QEvent::KeyPress && DBGridEh1KeyPress(static_cast<QKeyEvent*>(E)))
        return true;
    return TKwForm::eventFilter(Watched, E);
}

// Changes only the text colour, and only for a negative en_float_profit; zero and gains keep the
// colour the grid passed in. The column number is checked first because Fields(Column) is read
// with it.
void TfrmMultiAssetsCombi::DBGridEh1GetCellParams(int Row, int Column, bool, QFont&, QColor&, QColor& Fore)
{
    if (Column < 0 || Column >= KWTreeQry1->FieldCount() ||
        !IsField(KWTreeQry1->Fields(Column).FieldName, "en_float_profit"))
        return;
    TTreeRowData* row = VisibleRow(Row);
    if (row && Num(row, "en_float_profit") < 0)
        Fore = QColor(Qt::red);
}

// True means the key is swallowed. On a level 5 row that holds for all but the moving keys: a
// digit, a letter or Enter does nothing, while the arrows, Page Up, Page Down, Tab and Backtab
// pass, so the user can still leave the row. Other rows, or no current row, let every key through.
bool TfrmMultiAssetsCombi::DBGridEh1KeyPress(QKeyEvent* Key)
{
    TTreeRowData* row = VisibleRow(DBGridEh1->currentIndex().row());
    if (!row || Level(row) != 5)
        return false;
    const int key = Key->key();
    const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                       key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    return !moves;
}

}  // namespace orders
