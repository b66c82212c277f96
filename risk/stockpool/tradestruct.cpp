/*
 * Holds stock pools as trees under account nodes and applies additions, deletions and changes to
 * their member lists in memory. TTradeStructManager reads accounts first, then pools from the top
 * level down, and links company pools last. Each TATrade reads its lists on first use, in blocks
 * when several pools are wanted. ApplyStock then works either on the effective list or, in review
 * mode, on the pending list. Entries are marked rather than erased: OpMode tells the change, and
 * OriginTable and FinallyTable tell where the entry came from and where it ends.
 */
#include "risk/stockpool/tradestruct.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"

#include <algorithm>

namespace risk {

namespace {

const QString kAlreadyThere = QStringLiteral("增加操作失败，已经存在该证券");

// Pool modes "present and untouched, added, modified or moved".
bool Present(const TATradeStock* S)
{
    // A deleted entry stays in its list with mode 2, so finding a pointer does not yet mean that
    // the pool holds the security. Null counts as absent.
    return S && S->OpMode != 2;
}

// The member columns, found once for a whole list.
struct TItemFields {
    // The members are references into the query's fields, so this is built after Open and used
    // while that result is being read. It saves a lookup by name for each row.
    explicit TItemFields(TKwDataSet& q)
        : serial(q.FieldByName(QStringLiteral("l_serial_id"))), code(q.FieldByName(QStringLiteral("vc_inter_code"))),
          power(q.FieldByName(QStringLiteral("en_stock_power"))), contain(q.FieldByName(QStringLiteral("c_contain"))),
          memo(q.FieldByName(QStringLiteral("vc_memo"))), nearAmount(q.FieldByName(QStringLiteral("l_near_amount"))),
          beginDate(q.FieldByName(QStringLiteral("l_begin_date"))), endDate(q.FieldByName(QStringLiteral("l_end_date")))
    {
    }
    void Read(TATradeStock& s, int table) const
    {
        s.SerialId = int(serial.AsInteger());
        s.InterCode = code.AsString();
        s.StockPower = power.AsFloat();
        s.Contain = contain.AsString();
        s.Memo = memo.AsString();
        s.NearAmount = nearAmount.AsInteger();
        s.BeginDate = int(beginDate.AsInteger());
        s.EndDate = int(endDate.AsInteger());
        // Both tables start equal. Later steps change FinallyTable alone, so a difference between
        // the two shows that the entry has moved.
        s.OriginTable = s.FinallyTable = table;
    }
    TKwField &serial, &code, &power, &contain, &memo, &nearAmount, &beginDate, &endDate;
};

// Only what the tables' own values can hold goes into the statements.
// Letters and digits only (a leading minus for the callers' "-1"): the text goes into SQL.
QString CheckedCode(const QString& text, const char* what)
{
    // "-1" passes, while "-" alone and "1-2" raise the error with the text appended. An empty text
    // passes, since the loop has nothing to look at.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLetterOrNumber() && !(i == 0 && text[i] == QLatin1Char('-') && text.size() > 1))
            throw KwError(QString::fromLatin1(what) + text);
    return text;
}

}  // namespace

// Takes over the change but not the identity: SerialId, InterCode, OriginSerialId and both table
// fields stay as they were. Callers set FinallyTable themselves afterwards. OpMode is copied too,
// so a caller that wants another mode must set it after this call.
void TATradeStock::Assign(const TATradeStock& Item)
{
    BatchNo = Item.BatchNo;
    StockPower = Item.StockPower;
    Contain = Item.Contain;
    Memo = Item.Memo;
    NearAmount = Item.NearAmount;
    BeginDate = Item.BeginDate;
    EndDate = Item.EndDate;
    InputNo = Item.InputNo;
    OperatorNo = Item.OperatorNo;
    InputFlag = Item.InputFlag;
    // Rec goes along so that removals triggered later from this entry can still report to the
    // record that caused them.
    Rec = Item.Rec;
    OpMode = Item.OpMode;
}

void TATrade::load(bool Pending)
{
    loadLists({this}, Pending);
}

void TATrade::loadLists(const std::vector<TATrade*>& Pools, bool Pending)
{
    // Several pools' lists in one statement: a run that checks siblings reads them all.
    constexpr std::size_t kPoolsPerRead = 500;
    // Lists already read are left out because rows are appended below; reading a pool twice would
    // double its entries. Account nodes have no list to read.
    std::vector<TATrade*> unread;
    for (TATrade* p : Pools)
        if (!p->IsRoot() && !(Pending ? p->pendingRead_ : p->stocksRead_))
            unread.push_back(p);
    // With 1001 unread pools this runs three statements, for 500, 500 and 1 pools.
    for (std::size_t at = 0; at < unread.size(); at += kPoolsPerRead) {
        QHash<int, TATrade*> bySerial;
        QStringList serials;
        for (std::size_t i = at; i < std::min(unread.size(), at + kPoolsPerRead); ++i) {
            bySerial.insert(unread[i]->l_serial_id, unread[i]);
            serials << QString::number(unread[i]->l_serial_id);
        }
        const QString in = serials.join(QLatin1Char(','));
        TKWQuery q;
        q.SetSyncReq(true);
        // Pending rows are sorted by l_input_no within a security. All of them enter the list, but
        // inserting into the index replaces the earlier pointer, so FindPending gives the one with
        // the highest number.
        if (Pending) {
            q.SetSQLText(QStringLiteral(" select a.*,b.c_input_flag from tchecktradestock a,tcheck b where a.l_input_no = "
                                        "b.l_input_no and b.c_check_flag ='1'\r\n and a.l_serial_id in (") +
                         in + QStringLiteral(") order by a.l_serial_id, vc_inter_code, a.l_input_no"));
        } else {
            // The flag column becomes the entry's table number. A security in both tables gives
            // two list entries, flag 1 first, and the index ends up pointing at the flag 2 entry.
            q.SetSQLText(
                QStringLiteral(" select * from(\r\n select 1 flag,a.* from ttradestock a\r\n union all\r\n select 2 "
                               "flag,a.* from tinvalidtradestock a\r\n ) where l_serial_id in (") +
                in + QStringLiteral(") order by l_serial_id, vc_inter_code, flag"));
        }
        q.Open();
        const TItemFields fields(q);
        // These columns belong to one of the two statements each, so the pointers for the other
        // kind stay null and are used only under the same Pending test.
        TKwField* const flag = Pending ? nullptr : &q.FieldByName(QStringLiteral("flag"));
        TKwField* const inputNo = Pending ? &q.FieldByName(QStringLiteral("l_input_no")) : nullptr;
        TKwField* const operatorNo = Pending ? &q.FieldByName(QStringLiteral("l_operator_no")) : nullptr;
        TKwField* const batchNo = Pending ? &q.FieldByName(QStringLiteral("vc_batch_no")) : nullptr;
        TKwField* const originSerial = Pending ? &q.FieldByName(QStringLiteral("l_origin_serial_id")) : nullptr;
        TKwField* const inputFlag = Pending ? &q.FieldByName(QStringLiteral("c_input_flag")) : nullptr;
        for (q.First(); !q.Eof(); q.Next()) {
            auto s = std::make_unique<TATradeStock>();
            fields.Read(*s, Pending ? int(kTablePending) : int(flag->AsInteger()));
            TATrade* pool = bySerial.value(s->SerialId, nullptr);
            if (!pool)
                continue;
            if (Pending) {
                s->InputNo = inputNo->AsInteger();
                s->OperatorNo = int(operatorNo->AsInteger());
                s->BatchNo = batchNo->AsString();
                s->OriginSerialId = int(originSerial->AsInteger());
                s->InputFlag = inputFlag->AsString();
            }
            (Pending ? pool->pendingIndex_ : pool->stockIndex_).insert(s->InterCode, s.get());
            // Must run before the move below, which empties s. The index keeps a raw pointer,
            // which stays valid because the list owns the object through a unique_ptr and growing
            // the list does not relocate it.
            pool->noteListed(s->InterCode);
            (Pending ? pool->pending_ : pool->stocks_).push_back(std::move(s));
        }
        // Goes over the pools of the block, not the rows, so a pool that returned no rows is
        // marked as read too and is not queried again.
        for (TATrade* p : bySerial)
            (Pending ? p->pendingRead_ : p->stocksRead_) = true;
    }
}

// Keeps the parent's index of which children list a security up to date once it exists. Before
// that nothing is needed, since ChildrenListing collects the entries itself. Codes are added here
// but not taken out when a security is removed.
void TATrade::noteListed(const QString& InterCode)
{
    if (!Parent || !Parent->childIndexBuilt_)
        return;
    std::vector<TATrade*>& holders = Parent->childIndex_[InterCode];
    // The holders are sorted by childOrder_. If children 0 and 4 are present and this is child 2,
    // the search stops at 4 and the insert goes between them; a child already present is found at
    // that spot and not added again.
    const auto at = std::lower_bound(holders.begin(), holders.end(), this,
                                     [](const TATrade* a, const TATrade* b) { return a->childOrder_ < b->childOrder_; });
    if (at == holders.end() || *at != this)
        holders.insert(at, this);
}

// Returns the children that list a security, in the order of Children. A child whose entry is
// marked deleted is still included, so a caller must look at the entry's mode. The first call
// builds the index for all securities, and later additions arrive through noteListed.
std::vector<TATrade*> TATrade::ChildrenListing(const QString& InterCode)
{
    if (!childIndexBuilt_) {
        std::vector<TATrade*> children;
        for (std::size_t i = 0; i < Children.size(); ++i) {
            Children[i]->childOrder_ = int(i);
            children.push_back(Children[i].get());
        }
        // Reading the children together here replaces one statement per child with one per block.
        loadLists(children, false);
        if (config_.ReviewMode)
            loadLists(children, true);
        // In the children's order, each child once per security.
        for (const auto& child : Children)
            for (const QHash<QString, TATradeStock*>* index : {&child->stockIndex_, &child->pendingIndex_})
                for (auto it = index->keyBegin(); it != index->keyEnd(); ++it) {
                    // One child is finished before the next begins, so a repeat from its second
                    // index can only be the last holder. Comparing with back() is therefore
                    // enough.
                    std::vector<TATrade*>& holders = childIndex_[*it];
                    if (holders.empty() || holders.back() != child.get())
                        holders.push_back(child.get());
                }
        childIndexBuilt_ = true;
    }
    // The result is a copy, so the caller can change pools while going through it. An unknown code
    // gives an empty vector.
    return childIndex_.value(InterCode);
}

TATradeStockList& TATrade::GetStocks()
{
    if (!stocksRead_ && !IsRoot())
        load(false);
    // Also marks an account node, which skips the load and so has an empty list.
    stocksRead_ = true;
    return stocks_;
}

TATradeStockList& TATrade::GetPendingStocks()
{
    if (!pendingRead_ && !IsRoot())
        load(true);
    pendingRead_ = true;
    return pending_;
}

// Loads the list if needed, then looks in the index. The result can be an entry marked deleted, so
// callers test its OpMode or use Present.
TATradeStock* TATrade::FindStock(const QString& InterCode)
{
    GetStocks();
    return stockIndex_.value(InterCode, nullptr);
}

TATradeStock* TATrade::FindPending(const QString& InterCode)
{
    GetPendingStocks();
    return pendingIndex_.value(InterCode, nullptr);
}

int TATrade::TargetTable(const TATradeStock& Item) const
{
    // A begin date equal to the business date already counts as valid; only a later one gives
    // kTableInvalid. EndDate plays no part.
    return businessDate_ < Item.BeginDate ? kTableInvalid : kTableValid;
}

// Reports a refusal on the item's record and returns -1, leaving the item with the caller. With a
// text the record gets an error. Without one its mode is negated, for example 5 to -5; a mode that
// is zero or negative stays, so a second refusal does not turn it back.
int TATrade::refuse(TATradeStock& Item, const QString& Text)
{
    if (Item.Rec) {
        if (Text.isEmpty()) {
            if (Item.Rec->OpMode > 0)
                Item.Rec->OpMode = -Item.Rec->OpMode;
        } else {
            Item.Rec->AddError(Text, true);
        }
    }
    return -1;
}

int TATrade::append(TATradeStockList& List, QHash<QString, TATradeStock*>& Index, std::unique_ptr<TATradeStock>& Item,
                    int Table)
{
    // The item is indexed and noted while the pointer is still filled. After the move Item is
    // null, so callers must reach the entry through the list.
    Item->FinallyTable = Table;
    Index.insert(Item->InterCode, Item.get());
    noteListed(Item->InterCode);
    List.push_back(std::move(Item));
    return 0;
}

// Marks the security as removed here and passes the removal on to the pools below and to the
// dependants, as the configuration asks. The descent does not depend on this pool holding the
// security, so a grandchild is reached even when the child between has no entry.
void TATrade::RemoveStock(const TATradeStock& Item)
{
    if (TATradeStock* s = FindStock(Item.InterCode); s && s->OpMode != 2) {
        s->Assign(Item);
        // Assign has just copied the mode of the causing item, which is 1 when a sibling's
        // addition leads here, so the deletion mode has to be set after it.
        s->OpMode = 2;
        s->FinallyTable = kTableRemoved;
        // The record collects the name of each pool that lost the security. The test for mode 2
        // above keeps a pool reached by two routes from being named twice.
        if (Item.Rec)
            Item.Rec->AddError(vc_trade_name, false);
    }
    if (config_.CheckContain)
        for (auto& child : Children)
            child->RemoveStock(Item);
    if (config_.CheckCompany)
        for (TATrade* d : Dependants)
            d->RemoveStock(Item);
}

// Applies a change to the effective list. It returns 0 when the item was moved into the list, 1
// when its values were copied into an existing entry, and -1 when it was refused.
int TATrade::applyDirect(std::unique_ptr<TATradeStock>& Item)
{
    TATradeStock* s = FindStock(Item->InterCode);
    const int target = TargetTable(*Item);
    switch (Item->OpMode) {
    case 1:
    case 4: {
        int result = 0;
        if (!s) {
            result = append(stocks_, stockIndex_, Item, target);
        } else if (s->OpMode == 2 || config_.DuplicateMode == 1) {
            // An entry marked deleted is revived in place instead of getting a second entry, and
            // DuplicateMode 1 lets an addition overwrite a live one in the same way.
            s->Assign(*Item);
            s->FinallyTable = target;
            result = 1;
        } else {
            return refuse(*Item, kAlreadyThere);
        }
        // After result 0 Item is empty, so the entry is read from the end of the list, where
        // append has just put it.
        TATradeStock& applied = result == 0 ? *stocks_.back() : *s;
        // Mode 1 pushes the security out of the sibling pools; mode 4 adds it without doing so.
        if (applied.OpMode == 1 && config_.RemoveMutex && Parent)
            for (auto& sibling : Parent->Children)
                if (sibling.get() != this)
                    sibling->RemoveStock(applied);
        return result;
    }
    case 2:
        if (!s)
            return refuse(*Item, QStringLiteral("删除操作失败，该证券不存在"));
        if (s->OpMode == 2)
            return refuse(*Item, QStringLiteral("删除操作失败，已删除该证券"));
        // The entry takes mode 2 and the record from the item, so the removals below can be
        // started from the entry itself.
        s->Assign(*Item);
        s->FinallyTable = kTableRemoved;
        if (config_.CheckContain)
            for (auto& child : Children)
                child->RemoveStock(*s);
        if (config_.CheckCompany)
            for (TATrade* d : Dependants)
                d->RemoveStock(*s);
        return 1;
    case 3:
        if (!s)
            return refuse(*Item, QStringLiteral("修改操作失败，该证券不存在"));
        if (s->OpMode == 2)
            return refuse(*Item, QStringLiteral("修改操作失败，已经删除该证券"));
        s->Assign(*Item);
        // The target is worked out from the new begin date, so a change of that date can move the
        // entry to the other table while OriginTable still names the one it was read from.
        s->FinallyTable = target;
        return 1;
    default:
        return refuse(*Item, QString());
    }
}

// Records a change in the pending list and leaves the effective entries untouched, without passing
// anything on to siblings, children or dependants. A pending entry decides first; the effective
// list is asked only when there is none. The return values are those of applyDirect.
int TATrade::applyReview(std::unique_ptr<TATradeStock>& Item)
{
    TATradeStock* p = FindPending(Item->InterCode);
    const int pendingMode = p ? p->PendingMode() : 0;
    // An existing pending entry is overwritten in place. It stays in kTablePending whatever its
    // begin date, as TargetTable is not used here.
    const auto assignPending = [&] {
        p->Assign(*Item);
        p->FinallyTable = kTablePending;
        return 1;
    };
    switch (Item->OpMode) {
    case 1:
    case 4:
        if (p) {
            // A pending deletion gives way to the new addition, although the effective list may
            // still hold the security.
            if (pendingMode == 2 || config_.DuplicateMode == 1)
                return assignPending();
            return refuse(*Item, kAlreadyThere);
        }
        if (Present(FindStock(Item->InterCode)))
            return refuse(*Item, kAlreadyThere);
        return append(pending_, pendingIndex_, Item, kTablePending);
    case 2:
        if (p) {
            if (pendingMode == 2)
                return refuse(*Item, QStringLiteral("删除操作失败，已经删除该证券"));
            // A deletion replaces a pending addition or change whatever DuplicateMode says.
            return assignPending();
        }
        if (!Present(FindStock(Item->InterCode)))
            return refuse(*Item, QStringLiteral("删除操作失败，该证券不存在"));
        return append(pending_, pendingIndex_, Item, kTablePending);
    case 3:
        if (p) {
            if (pendingMode == 2)
                return refuse(*Item, QStringLiteral("修改操作失败，已经删除该证券"));
            // Unlike a deletion, a change may replace another pending entry only under
            // DuplicateMode 1.
            if (config_.DuplicateMode == 1)
                return assignPending();
            return refuse(*Item, kAlreadyThere);
        }
        if (!Present(FindStock(Item->InterCode)))
            return refuse(*Item, QStringLiteral("修改操作失败，该证券不存在"));
        return append(pending_, pendingIndex_, Item, kTablePending);
    default:
        return refuse(*Item, QString());
    }
}

// The caller must look at the result before using Item again: after 0 it is empty, after 1 or -1
// it still owns the object.
int TATrade::ApplyStock(std::unique_ptr<TATradeStock>& Item)
{
    return config_.ReviewMode ? applyReview(Item) : applyDirect(Item);
}

void TTradeStructManager::Init(const QString& TradeType, const TTradeStockConfig& Config, const QString& DimSerialText,
                               int BusinessDate)
{
    // The trade type is checked before anything is cleared, so a bad one leaves the previous trees
    // in place. The dimension serial is checked after the clearing.
    tradeType_ = CheckedCode(TradeType, "交易类型有误:");
    // The address is kept, not a copy, so Config must live as long as this manager uses it.
    config_ = &Config;
    businessDate_ = BusinessDate;
    roots_.clear();
    pools_.clear();
    Build(CheckedCode(DimSerialText, "维度序号有误:"));
}

void TTradeStructManager::Build(const QString& DimSerialText)
{
    QString company, operatorNo;
    GetCompanyNo(company);
    GetOperatorNo(operatorNo);
    // Going through a number keeps other text out of the statements; a value that is not an
    // integer becomes 0.
    company = QString::number(company.toInt());
    operatorNo = QString::number(operatorNo.toInt());

    // A root per account: the company, each layer, and each fund that can hold pools (the
    // fund pools would otherwise find no account node at all).
    TKWQuery q;
    q.SetSyncReq(true);
    // Fund and layer together identify an account node: -1 with 0 for the company, -999 with its
    // own layer number for a layer, and the fund's number with 0 for a fund. Pools are matched to
    // their node by this pair below.
    q.SetSQLText(
        QStringLiteral(" select -1 l_fund_id,0 l_dimlayer_id,'全公司' vc_fund_name ,'123' vc_rights from dual union "
                       "all\r\n select * from\r\n (select -999 l_fund_id,l_dimlayer_id,vc_dimlayer_name "
                       "vc_fund_name,'123' vc_rights from tdimensionlayer where l_company_no=") +
        company + QStringLiteral("\r\norder by l_dimlayer_id)") +
        QStringLiteral(" union all\r\n select * from\r\n (select l_fund_id,0 l_dimlayer_id,vc_fund_name,'123' "
                       "vc_rights from tfundinfo where c_fund_status not in ('4','5') and l_company_no=") +
        company + QStringLiteral("\r\norder by l_fund_id)"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        auto root = std::make_unique<TATrade>(*config_, businessDate_);
        root->l_fund_id = q.FieldByName(QStringLiteral("l_fund_id")).AsInteger();
        root->l_dimlayer_id = q.FieldByName(QStringLiteral("l_dimlayer_id")).AsInteger();
        root->vc_trade_name = q.FieldByName(QStringLiteral("vc_fund_name")).AsString();
        root->vc_right = q.FieldByName(QStringLiteral("vc_rights")).AsString();
        root->TradeType = tradeType_;
        roots_.push_back(std::move(root));
    }

    // The level from the hierarchy query is named flag. The conditions on type, fund and company
    // filter the finished hierarchy, so a pool can come back although its parent does not; the
    // parent check below then raises the error.
    QString sql = QStringLiteral(
                      " select b.vc_right,a.* from\r\n (\r\n select level flag,t1.* from ttradetypes t1\r\n where "
                      "t1.c_trade_type = '") +
                  tradeType_ +
                  QStringLiteral("' and (t1.l_fund_id in (-1,-999) or (t1.l_fund_id in (select l_fund_id from tfundinfo "
                                 "where c_fund_status not in ('4','5'))))\r\n and t1.l_company_no =  ") +
                  company +
                  QStringLiteral(
                      "\r\n connect by prior t1.l_serial_id = t1.l_parent_id start with\r\n t1.l_parent_id = -1 ) "
                      "a,\r\n (select vc_right,l_serial_id from toptradetype where l_operator_no = ") +
                  operatorNo + QStringLiteral(") b");
    // For type A the rights hang on the dimension, not on the single pool, and one dimension is
    // loaded. The outer join keeps pools without a rights row, with an empty vc_right.
    if (tradeType_ == QLatin1String("A"))
        sql += QStringLiteral(" where a.l_dimserial_id = b.l_serial_id (+) and a.l_dimserial_id = '") + DimSerialText +
               QLatin1Char('\'');
    else
        sql += QStringLiteral(" where a.l_serial_id = b.l_serial_id (+)");
    // Parents must come before their children, because a parent is looked up among the pools
    // already read. Sorting by name within a level sets the order of Children.
    sql += QStringLiteral(" order by flag, vc_trade_name asc");
    q.Close();
    q.SetSQLText(sql);
    std::vector<TATrade*> order;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const int serial = q.FieldByName(QStringLiteral("l_serial_id")).AsInteger();
        const QString name = q.FieldByName(QStringLiteral("vc_trade_name")).AsString();
        const int fund = q.FieldByName(QStringLiteral("l_fund_id")).AsInteger();
        const int layer = q.FieldByName(QStringLiteral("l_dimlayer_id")).AsInteger();
        const int parentId = q.FieldByName(QStringLiteral("l_parent_id")).AsInteger();
        TATrade* root = nullptr;
        for (auto& r : roots_)
            if (r->l_fund_id == fund && r->l_dimlayer_id == layer)
                root = r.get();
        if (!root)
            throw KwError(QString::number(serial) + QLatin1Char('-') + name + QStringLiteral("找不到对应账户节点"));
        TATrade* parent = root;
        // A parent id of -1 puts the pool directly under its account node.
        if (parentId != -1) {
            TATrade* p = pools_.value(parentId, nullptr);
            // The parent must sit below the same account node.
            TATrade* top = p;
            // Climbing from the parent ends at its account node. If that is another node than the
            // pool's own, the pool is refused just as if the parent were missing.
            while (top && top->Parent)
                top = top->Parent;
            if (!p || top != root)
                throw KwError(QString::number(serial) + QLatin1Char('-') + name + QStringLiteral("找不到对应上级节点"));
            parent = p;
        }
        auto node = std::make_unique<TATrade>(*config_, businessDate_);
        node->l_serial_id = serial;
        node->l_fund_id = fund;
        node->vc_trade_name = name;
        node->l_dimlayer_id = layer;
        node->l_parent_id = parentId;
        node->vc_trade_no = q.FieldByName(QStringLiteral("vc_trade_no")).AsString();
        node->vc_right = q.FieldByName(QStringLiteral("vc_right")).AsString();
        node->l_company_id = q.FieldByName(QStringLiteral("l_company_id")).AsInteger();
        // Read as text so that an empty value gives 0.
        node->l_max_amount = q.FieldByName(QStringLiteral("l_max_amount")).AsString().trimmed().toInt();
        node->TradeType = tradeType_;
        node->Parent = parent;
        // The pointer is stored before the node moves into Children, which owns it from then on;
        // pools_ and order only refer to it.
        pools_.insert(serial, node.get());
        order.push_back(node.get());
        parent->Children.push_back(std::move(node));
    }

    // Links wait until the pools are all read, since a company pool can come later in the result
    // than one that depends on it. An id that was not loaded is passed over. A pool naming itself
    // is skipped too, because RemoveStock would otherwise call itself without end. Going through
    // order rather than the hash keeps Dependants in query order.
    if (config_->Text2() == QLatin1String("1"))
        for (TATrade* pool : order)
            if (pool->l_company_id != -1)
                if (TATrade* companyPool = pools_.value(pool->l_company_id, nullptr); companyPool && companyPool != pool) {
                    pool->CompanyPool = companyPool;
                    companyPool->Dependants.push_back(pool);
                }
}

}  // namespace risk
