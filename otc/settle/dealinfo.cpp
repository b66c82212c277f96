/*
 * Lays out the captioned edits of a group box, decides the caption and visibility of a deal's
 * fields, and composes the select that turns a pending settlement record into a deal row.
 * NewLabeledEdit ties an edit to its label as buddy and gives it a "TabOrder";
 * TDisplayManager::Arrange walks the edits by that number and reaches the captions through
 * EditLabel. BuildOwnDealSql runs nothing: it returns text and appends the values to Binds, so
 * text and binds must reach the query together. The column aliases of its inner selects are a
 * contract with its outer select.
 */
#include "otc/settle/dealinfo.h"

#include "framework/data/common/kwpublic.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace otc {

namespace {

// The 0 before the point keeps a leading zero, so 0.5 gives "0.50" and not ".50". The mask holds
// 13 whole digits; Oracle answers a longer number with # signs.
const char* const kMoney = "9,999,999,999,990.99";
const char* const kPrice = "9,999,999,999,990.9999";
// The designed width of a basic-information edit.
constexpr int kLeastEditWidth = 100;

// Formats a number in the database, so the row arrives as display text: 1234.5 with kMoney becomes
// "1,234.50". trim drops the blanks to_char puts in front for the sign and the unused digits. Expr
// is pasted into the statement and must be SQL written here, not a value; values go through binds.
QString Chars(const QString& Expr, const char* Mask)
{
    return QStringLiteral("trim(to_char(") + Expr + QStringLiteral(", '") + QString::fromLatin1(Mask) +
           QStringLiteral("'))");
}

// The first account of tselfbankaccount whose id lists (Ids, Used) hold Id or "-1": the exact
// list first, then "-1", then a longer list, then by account.
// The account of the id (":account_id", as text, added to Binds).
QString SelfAccountRow(const QString& Ids, const QString& Used, int Id, const QString& Columns, TSqlBinds& Binds)
{
    // Bound as text because the id lists are text. The one bind serves all the places below that
    // name it.
    Binds.append({QStringLiteral("account_id"), QString::number(Id)});
    const QString id = QStringLiteral(":account_id");
    // The commas around both sides make the match one of whole ids: 12 is found in "12,15" as
    // ",12," within ",12,15,", while 2 is not.
    const auto holds = [&](const QString& Column) {
        return QStringLiteral("instr(',' || nvl(b.") + Column + QStringLiteral(", '') || ',', ',' || ") + id +
               QStringLiteral(" || ',') > 0");
    };
    // For id 12 a list "12" ranks 0, "-1" ranks 1 and "12,15" ranks 2; l_account_id settles ties,
    // so the choice is repeatable. The order by sits in an inner select because Oracle numbers
    // rows before it sorts them: rownum beside the order by would pick an arbitrary row. Columns
    // must use the alias x.
    return QStringLiteral("select ") + Columns + QStringLiteral(" from (select b.* from tselfbankaccount b where ") +
           holds(Ids) + QStringLiteral(" or ") + holds(Used) + QStringLiteral(" or nvl(b.") + Ids +
           QStringLiteral(", '') = '-1' or nvl(b.") + Used + QStringLiteral(", '') = '-1' order by case when nvl(b.") + Ids +
           QStringLiteral(", '') = ") + id + QStringLiteral(" or nvl(b.") + Used + QStringLiteral(", '') = ") + id +
           QStringLiteral(" then 0 when nvl(b.") + Ids + QStringLiteral(", '') = '-1' or nvl(b.") + Used +
           QStringLiteral(", '') = '-1' then 1 else 2 end, b.l_account_id) x where rownum = 1");
}

// Where the group's title ends: the first row starts below it, not over it.
int TitleBottom(const QGroupBox* Group)
{
    // Without a title the rows start at the smallest top margin, which Arrange sets to 8.
    if (Group->title().isEmpty())
        return 0;
    // Filled by hand because the group box's own initStyleOption is protected.
    QStyleOptionGroupBox opt;
    opt.initFrom(Group);
    opt.text = Group->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    // bottom() is the last pixel row inside the rectangle, so 1 more is the first free one.
    return Group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, Group).bottom() + 1;
}

}  // namespace

// Sizes of zero or less are derived from the group's size at this moment and don't follow a later
// resize. rows_ is settled first because the row height divides by it. A group 323 wide and 150
// high with 5 rows gets columns of (323 - 23) / 3 = 100 and rows of (150 - 30) / 5 = 24.
TDisplayManager::TDisplayManager(QGroupBox* GroupBox, int RowHeight, int ColumnWidth, int Rows)
    : group_(GroupBox), rowHeight_(RowHeight), columnWidth_(ColumnWidth), rows_(Rows)
{
    if (rows_ <= 0)
        rows_ = 1;
    if (columnWidth_ <= 0)
        columnWidth_ = (group_->width() - 23) / 3;
    if (rowHeight_ <= 0)
        rowHeight_ = (group_->height() - 30) / rows_;
}

// Works in three passes: collect the shown edits and size them, find the right edge of each
// column, then move edits and labels. The positions need the final widths of a whole column, so
// nothing can be moved in the first pass.
void TDisplayManager::Arrange()
{
    const QList<QWidget*> children = group_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const int titleBottom = TitleBottom(group_);
    QList<QLineEdit*> placed;
    // The numbers must run from 0 without a gap, for the first one not found ends the walk: with
    // 0, 1 and 3 the edit 3 stays where it was. Of two edits with the same number the first found
    // is placed. isValid keeps out edits without the property, whose toInt would read as 0.
    for (int order = 0;; ++order) {
        const auto it = std::find_if(children.begin(), children.end(), [order](QWidget* w) {
            return qobject_cast<QLineEdit*>(w) && w->property("TabOrder").isValid() &&
                   w->property("TabOrder").toInt() == order;
        });
        if (it == children.end())
            break;
        auto* w = qobject_cast<QLineEdit*>(*it);
        // Called before the checks below, as it may hide the edit or change its text or caption,
        // and all of these decide the layout.
        if (OnArrangeControl)
            OnArrangeControl(w);
        // A hidden edit takes no cell; the next one moves up into it. isHidden, unlike !isVisible,
        // is not set merely because the window is not on screen yet.
        if (w->isHidden())
            continue;
        // A company or business name longer than the designed box widens it, not cut.
        w->resize(EditWidthFor(w, kLeastEditWidth), w->height());
        if (QLabel* l = EditLabel(w))
            l->resize(l->sizeHint().width(), l->height());
        placed << w;
    }
    // The edits of a column share its widest edit's width; a column is as wide as its widest
    // caption and edit need, ColumnWidth at least.
    QList<int> rights;
    // The x of the right edge of the edits in the current column; 10 is the left margin.
    int right = 10;
    for (int first = 0; first < placed.size(); first += rows_) {
        const int last = std::min<int>(first + rows_, placed.size());
        int edit = 0, caption = 0;
        for (int i = first; i < last; ++i) {
            edit = std::max(edit, placed[i]->width());
            if (const QLabel* l = EditLabel(placed[i]))
                caption = std::max(caption, l->width() + 3);
        }
        for (int i = first; i < last; ++i)
            placed[i]->resize(edit, placed[i]->height());
        // With ColumnWidth 200, an edit of 100 and a caption of 60 + 3 need 173, so the column
        // takes 200 and ends at 210. A next column with an edit of 180 needs 253 and ends at 463.
        right += std::max(columnWidth_, edit + caption + 10);
        rights << right;
    }
    for (int n = 0; n < placed.size(); ++n) {
        QLineEdit* w = placed[n];
        // Counted from 1 because an edit's bottom, not its top, stands on the row line. With 3
        // rows, n = 4 is column 1, row 2.
        const int row = n % rows_ + 1;
        // Puts the top of the first row 2 pixels below the title. Title end 20, row height 26 and
        // edit height 21 give 22 - 5 = 17, and the edit lands at 17 + 26 - 21 = 22.
        const int top = std::max(8, titleBottom + 2 - (rowHeight_ - w->height()));
        w->move(rights[n / rows_] - w->width(), top + row * rowHeight_ - w->height());
        if (QLabel* l = EditLabel(w))
            l->move(w->x() - l->width() - 3, w->y() + (w->height() - l->height()) / 2);
    }
    // With nothing placed the group keeps the least width it had.
    if (!rights.isEmpty())
        group_->setMinimumWidth(rights.last() + 10);
}

// Caption comes with its colon: "交割日:" gives the object name "edt交割日" and the property "交割日", the
// form in which DealLabelFor matches a field. Parent owns both widgets.
QLineEdit* NewLabeledEdit(QWidget* Parent, const QString& Caption, int TabOrder)
{
    auto* e = new QLineEdit(Parent);
    e->setReadOnly(true);
    const QString bare = QString(Caption).remove(QLatin1Char(':'));
    e->setObjectName(QStringLiteral("edt") + bare);
    e->setProperty("caption", bare);
    e->setProperty("TabOrder", TabOrder);
    e->resize(100, 21);
    auto* l = new QLabel(Caption, Parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->resize(110, 16);
    // The one link from label to edit; without it EditLabel finds nothing and Arrange leaves the
    // caption where it is.
    l->setBuddy(e);
    return e;
}

// Takes the room lost to frame and padding from the edit's present size and adds it to the width
// of the text. A text of 150 with no margins and a frame of 6 needs 150 + 1 + 4 + 6 = 161; one of
// 40 needs 51 and gets Least if that is 100.
int EditWidthFor(const QLineEdit* Edit, int Least)
{
    QStyleOptionFrame opt;
    opt.initFrom(Edit);
    opt.rect = Edit->rect();
    opt.lineWidth = Edit->hasFrame() ? Edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, Edit) : 0;
    // What the frame and the style's padding take, and the 2 pixels each side the edit keeps
    // between its contents and its text.
    const int frame = Edit->width() - Edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, Edit).width();
    const QMargins margins = Edit->textMargins();
    return std::max(Least,
                    Edit->fontMetrics().horizontalAdvance(Edit->text()) + 1 + 4 + margins.left() + margins.right() + frame);
}

QLabel* EditLabel(QLineEdit* Edit)
{
    if (!Edit || !Edit->parentWidget())
        return nullptr;
    for (QLabel* l : Edit->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->buddy() == Edit)
            return l;
    return nullptr;
}

// Field is compared as a whole, so it must be spelled as in the table. A field that is not listed
// keeps its current label and stays visible.
TDealLabel DealLabelFor(const QString& Field, const QString& CurrentLabel, bool Repo)
{
    struct Rule {
        const char* Field;
        const char* Plain;
        const char* Repo;
        int Shown;  // 0 always, 1 not for a repo, 2 only for a repo
    };
    static const Rule rules[] = {
        {"交割日", "交割日:", "首期交割日:", 0},
        {"结算方式", "结算方式:", "首期结算方式:", 0},
        {"交割金额(元)", "交割金额(元):", "首期交割金额(元):", 0},
        {"债券代码", "债券代码:", "债券代码:", 1},
        {"债券名称", "债券名称:", "债券名称:", 1},
        {"券面总额(万元)", "券面总额(万元):", "券面总额(万元):", 1},
        {"到期交割日", "到期交割日:", "到期交割日:", 2},
        {"到期结算方式", "到期结算方式:", "到期结算方式:", 2},
        {"到期交割金额(元)", "到期交割金额(元):", "到期交割金额(元):", 2},
    };
    // (Shown == 1) != Repo shows a 1 for an outright deal and a 2 for a repo: "债券代码" disappears
    // for a repo, "到期交割日" appears.
    for (const Rule& r : rules)
        if (Field == QString::fromUtf8(r.Field))
            return {QString::fromUtf8(Repo ? r.Repo : r.Plain), r.Shown == 0 || (r.Shown == 1) != Repo};
    return {CurrentLabel, true};
}

// Three parts are joined: the record, our side (own, read as f) and the confirmation (confirm,
// read as o). Binds are added in the same branches that write their names into the text, so a
// change to one needs the other.
QString BuildOwnDealSql(const TSettleRecord& Row, const TOwnDealParams& Params, TSqlBinds& Binds)
{
    // A table name can't be bound, so it is chosen from two fixed words.
    const QString pend = Params.History ? QStringLiteral("thispendsettle") : QStringLiteral("tpendsettle");
    const bool byFund = Params.Settings.groupByFund == QLatin1String("1");
    const QString fund = QStringLiteral(":fund");
    // Our side: account name, bank name, account number and custodian.
    QString own;
    if (Params.Settings.cashTransfers != QLatin1String("1")) {
        own = byFund ? QStringLiteral("select e.vc_account_name, e.vc_bank_name, e.vc_trust_account vc_bank_account, "
                                      "e.l_local_custodian, e.vc_bank_account vc_bond_account, e.vc_fund_name "
                                      "from tfundinfo e where e.l_fund_id = ") +
                           fund
                     : QStringLiteral("select s.vc_account_name, s.vc_bank_name, s.vc_bank_account, s.l_local_custodian, "
                                      "e.vc_bank_account vc_bond_account, e.vc_fund_name from tcombi c, tasset s, "
                                      "tfundinfo e where s.l_asset_id = c.l_asset_id and e.l_fund_id = c.l_fund_id "
                                      "and c.l_combi_id = :combi");
        if (byFund)
            Binds.append({QStringLiteral("fund"), Row.Int("l_fund_id")});
        else
            Binds.append({QStringLiteral("combi"), Row.Int("l_basecombi_id")});
    } else {
        // The x matches the alias inside SelfAccountRow. vc_account is renamed so that both ways
        // of finding our side give the outer select the same column names.
        const QString columns = QStringLiteral("x.vc_account_name, x.vc_bank_name, x.vc_account vc_bank_account");
        const QString account = byFund ? SelfAccountRow(QStringLiteral("vc_fund_ids"), QStringLiteral("VC_USED_FUND_IDS"),
                                                        Row.Int("l_fund_id"), columns, Binds)
                                       : SelfAccountRow(QStringLiteral("VC_ASSET_IDS"), QStringLiteral("VC_USED_ASSET_IDS"),
                                                        Params.CombiAsset, columns, Binds);
        own = QStringLiteral("select k.vc_account_name, k.vc_bank_name, k.vc_bank_account, 0 l_local_custodian, "
                             "e.vc_bank_account vc_bond_account, e.vc_fund_name from (") +
              account + QStringLiteral(") k, tfundinfo e where e.l_fund_id = ") + fund;
        // The fund's id as a number for l_fund_id; SelfAccountRow has bound its own id separately
        // as text.
        Binds.append({QStringLiteral("fund"), Row.Int("l_fund_id")});
    }
    // The confirmation behind the record: who confirmed it and the counterparty's account.
    const QString key = QStringLiteral(" where c.l_trade_date = :trade_date and to_char(c.l_confirm_no) = :original");
    // key may stand twice in the text below, yet its names are bound once. The confirmation number
    // is compared as text, so an original number that is not numeric matches nothing instead of
    // failing to convert.
    Binds.append({QStringLiteral("trade_date"), Row.Int("l_trade_date")});
    Binds.append({QStringLiteral("original"), Row.Get("vc_original_no")});
    Binds.append({QStringLiteral("day"), Row.Int("l_date")});
    Binds.append({QStringLiteral("serial"), Row.Int("l_serial_no")});
    QString confirm;
    if (Params.History) {
        confirm = QStringLiteral(
                      "select nvl(p.vc_operator_name, '') vc_operator_name, nvl(k.vc_bank_name, '') vc_bank_name, "
                      "nvl(k.vc_account, '') vc_account, nvl(k.vc_account_name, '') vc_account_name from "
                      "thisoutconfirm c left join toperator p on p.l_operator_no = c.l_operator_no left join "
                      "tbankaccount k on k.vc_id = to_char(c.l_rival_id) and k.c_busin_class = 'D'") +
                  key + QStringLiteral(" and rownum = 1");
    } else {
        // The column n puts toutconfirm before thisoutconfirm, and rownum outside the sorted
        // select takes the first. The blank columns keep the same names as in the history's
        // select, as the outer select reads them either way.
        confirm = QStringLiteral("select vc_operator_name, ' ' vc_bank_name, ' ' vc_account, ' ' vc_account_name from ("
                                 "select 0 n, nvl(p.vc_operator_name, '') vc_operator_name from toutconfirm c left join "
                                 "toperator p on p.l_operator_no = c.l_operator_no") +
                  key +
                  QStringLiteral(" union all select 1 n, nvl(p.vc_operator_name, '') from thisoutconfirm c left join "
                                 "toperator p on p.l_operator_no = c.l_operator_no") +
                  key + QStringLiteral(" order by 1) where rownum = 1");
    }
    const QString quantity = QStringLiteral("nvl(a.l_settle_amount, 0)");
    // f and o are left joined, so the record still gives its row when our account or the
    // confirmation is not found; tstockinfo is an inner join and must hold the bond. A quantity of
    // 0 takes en_price as the full price, which avoids dividing by zero. A quantity of 10,000 with
    // a full balance of 1,020,000 gives the price 102.0000, a face balance of 100.00 and an
    // en_balance of 1,000,000.00. Both settle dates, and both settle types, come from the record's
    // one column.
    return QStringLiteral("select a.vc_original_no vc_deal_no, a.l_serial_no vc_serial_no, "
                          "case a.c_cash_direction when '1' then 'S' when '2' then 'B' else a.c_cash_direction end "
                          "vc_dealdir, s.vc_inter_code, s.vc_report_code, s.vc_stock_name, "
                          "f.vc_account_name vc_in_clearaccount_name, f.vc_bank_name vc_in_clearaccount_bank_name, "
                          "f.vc_bank_account vc_in_clearaccount_no, f.vc_bond_account vc_in_bond_account_no, "
                          "f.vc_fund_name vc_in_mbr_name, f.vc_fund_name vc_self_bond_acc_name, "
                          "nvl(o.vc_operator_name, '') vc_in_dlr_name, "
                          "o.vc_account_name vc_out_clearaccount_name, o.vc_bank_name vc_out_clearaccount_bank_name, "
                          "o.vc_account vc_out_clearaccount_no, ' ' vc_out_bond_account_no, "
                          "nvl(r.vc_rival_name, '') vc_out_mbr_name, nvl(r.vc_rival_name, '') vc_counterpty_bond_acc_name, "
                          "'' vc_out_dlr_name, '上清所' vc_self_bond_cust_name, '上清所' vc_counterpty_bond_cust_name, ") +
           Chars(QStringLiteral("a.en_price"), kPrice) + QStringLiteral(" en_rate, ") +
           Chars(QStringLiteral("a.en_price"), kPrice) + QStringLiteral(" en_net_prie, ") +
           Chars(QStringLiteral("case when ") + quantity + QStringLiteral(" = 0 then a.en_price else a.en_full_balance / ") +
                     quantity + QStringLiteral(" end"),
                 kPrice) +
           QStringLiteral(" en_full_price, ") + Chars(QStringLiteral("a.en_net_balance"), kMoney) +
           QStringLiteral(" en_net_balance, ") + Chars(QStringLiteral("a.en_full_balance"), kMoney) +
           QStringLiteral(" en_full_balance, a.l_settle_date l_first_settle_date, a.l_settle_date l_second_settle_date, "
                          "a.c_settle_type vc_first_settle_type, a.c_settle_type vc_second_settle_type, ") +
           Chars(quantity + QStringLiteral(" / 100"), kMoney) + QStringLiteral(" en_face_balance, ") + quantity +
           QStringLiteral(" l_amount, ") + Chars(quantity + QStringLiteral(" * 100"), kMoney) +
           QStringLiteral(" en_balance, ") + Chars(quantity + QStringLiteral(" * 100"), kMoney) +
           QStringLiteral(" l_trade_balance, ") + Chars(QStringLiteral("a.en_settle_balance"), kMoney) +
           QStringLiteral(" en_settle_balance, ") + Chars(QStringLiteral("nvl(a.en_fee_total, 0)"), kMoney) +
           QStringLiteral(" en_fee, '0' en_bond_interest, '0' en_bond_interest_sum, '0' en_repo_balance, '0' En_End_yld "
                          "from ") +
           pend +
           QStringLiteral(" a join tstockinfo s on s.vc_inter_code = a.vc_inter_code left join tbondproperty p on "
                          "p.vc_inter_code = a.vc_inter_code left join ttraderival r on r.l_rival_id = a.l_trade_rival_no "
                          "left join (") +
           own + QStringLiteral(") f on 1 = 1 left join (") + confirm +
           QStringLiteral(") o on 1 = 1 where a.l_date = :day and a.l_serial_no = :serial and rownum = 1");
}

}  // namespace otc
