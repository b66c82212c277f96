// Stock pools: "svc_stockpooloperator" adds, modifies and deletes pools; "svc_poolstockoperator"
// moves members into the table each row names (0 removes, 3 files a request waiting for review)
// and passes or refuses waiting requests. Both check the caller's own rights, whatever the
// client decided: right "1" of menu 6001, the letter of the pool's type ("2" recommended, "3"
// restricted, "4" prohibited) and, for member changes, "1" in the caller's vc_right on the pool.
// With review on (parameter 30402), members change directly only in a pass by another operator
// than the makers; otherwise only requests are filed. A pass names each request it carries
// out, and the maker is read from that request.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/riskinterface.h"

#include <QStringList>

#include <set>
#include <vector>

namespace {

using risk::RIN_STOCKPOOL;
using risk::RIN_STOCKPOOLSTOCK;

// A refusal that undoes the whole request.
struct Refused {
    // Answer sends this to the client as the message of a reply with code -1, so it should name
    // the offending value where there is one.
    QString text;
};

// Success and refusal both leave Answer as data built here: code 0 with an empty text, or -1 with
// the reason.
QByteArray Reply(int errCode, const QString& errMsg)
{
    return servicekit::ErrReply(errCode, errMsg);
}

// Maps a pool's type to the menu letter it needs: "1" to "2", "X" to "3" and "Y" to "4". Any other
// type gives an empty string, which CheckType treats as a refusal.
QString TypeLetter(const QString& poolType)
{
    if (poolType == QLatin1String("1"))
        return QStringLiteral("2");
    if (poolType == QLatin1String("X"))
        return QStringLiteral("3");
    if (poolType == QLatin1String("Y"))
        return QStringLiteral("4");
    return QString();
}

// A pool's stored row, as the checks need it. Its company and type come from the database, so a
// request cannot gain access by naming others.
struct Pool {
    qint64 serial = 0;
    QString name, poolType;
    qint64 fund = 0;
    qint64 company = 0;
};

// Only rows of trade type '5' count. Dimension nodes share the table, so the serial of a node is
// answered as a pool that does not exist. It throws instead of returning an empty pool, so callers
// need no test of their own; a null company reads as 0.
Pool FindPool(Database& db, qint64 serial)
{
    Statement s = db.prepare(QStringLiteral("select vc_trade_name, c_stockpool_type, l_fund_id, "
                                            "coalesce(l_company_no, 0) from ttradetypes "
                                            "where l_serial_id = ?1 and c_trade_type = '5'"));
    s.bind(1, serial);
    if (!s.step())
        throw Refused{QStringLiteral("股票池不存在:") + QString::number(serial)};
    return Pool{serial, s.text(0), s.text(1), s.integer(2), s.integer(3)};
}

// The caller's identity and rights for one request. The constructor and the Check methods refuse
// by throwing, so a Caller has to be built and used inside the body given to Answer. The menu
// letters are read once; the right on a pool is looked up each time CheckPool runs.
class Caller {
public:
    Caller(Database& db, const ServiceRequest& req) : db_(db), op_(servicekit::CallerOperator(db, req))
    {
        // Number 0 means that the connection speaks for no operator, so nothing further is looked
        // up for it.
        if (op_ == 0)
            throw Refused{QStringLiteral("操作员未登录")};
        company_ =
            db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {op_}).toLongLong();
        menuRights_ = db.scalar(QStringLiteral("select vc_menu_rights from topmenurights where l_operator_no = ? and "
                                               "vc_menu_no = '6001'"),
                                {op_})
                          .toString();
        // A checker may hold the review letter alone.
        if (!menuRights_.contains(QLatin1Char('1')) && !menuRights_.contains(QLatin1Char('9')))
            throw Refused{QStringLiteral("没有股票池管理权限")};
    }
    qint64 op() const { return op_; }
    qint64 company() const { return company_; }
    // What a request names of a company must be the caller's own.
    void CheckCompany(qint64 company) const
    {
        // A pool stored without a company reads as company 0 and is therefore refused to callers
        // of any other company.
        if (company != company_)
            throw Refused{QStringLiteral("不能操作其他公司的数据:") + QString::number(company)};
    }
    // The constructor also admits callers who hold only "9". With the letters "92" a caller gets
    // past it but is stopped here, before any direct change.
    void CheckMaintain() const
    {
        if (!menuRights_.contains(QLatin1Char('1')))
            throw Refused{QStringLiteral("没有股票池管理权限")};
    }
    // Layers need the layer letter of the layer bar; a reviewer's "9" alone keeps none.
    void CheckLayers() const
    {
        if (!menuRights_.contains(QLatin1Char('A')))
            throw Refused{QStringLiteral("没有维度层维护权限")};
    }
    void CheckReview() const
    {
        if (!menuRights_.contains(QLatin1Char('9')))
            throw Refused{QStringLiteral("没有股票池复核权限")};
    }
    void CheckType(const QString& poolType) const
    {
        const QString letter = TypeLetter(poolType);
        // The empty case must be tested first: QString::contains finds an empty string in any
        // text, so a pool of unknown type would otherwise pass.
        if (letter.isEmpty() || !menuRights_.contains(letter))
            throw Refused{QStringLiteral("没有该类型股票池的权限")};
    }
    // Three conditions in turn: the pool's company, the menu letter for its type and "1" in the
    // caller's own right on this pool. Passing a request runs through here too, so a reviewer
    // needs the right on the pool besides his "9".
    void CheckPool(const Pool& pool) const
    {
        CheckCompany(pool.company);
        CheckType(pool.poolType);
        const QString right = db_.scalar(QStringLiteral("select vc_right from toptradetype where l_operator_no = ? "
                                                        "and l_serial_id = ?"),
                                         {op_, pool.serial})
                                  .toString();
        if (!right.contains(QLatin1Char('1')))
            throw Refused{QStringLiteral("没有[") + QString::number(pool.serial) + QLatin1Char('-') + pool.name +
                          QStringLiteral("]操作权限")};
    }

private:
    // Held by reference, so the object must not outlive the request's database.
    Database& db_;
    qint64 op_;
    qint64 company_ = 0;
    QString menuRights_;
};

// Only the value "1", with blanks around it ignored, switches the review on.
bool ReviewMode(Database& db)
{
    return db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 30402")).toString().trimmed() ==
           QLatin1String("1");
}

// Turns "12, 15,,18" into 12, 15 and 18. Empty parts are skipped and an empty text gives an empty
// list, but one item that is not a number, even a lone blank, refuses the whole list. Repeats are
// kept, so callers have to cope with them.
std::vector<qint64> IdList(const QString& text)
{
    std::vector<qint64> ids;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = item.trimmed().toLongLong(&ok);
        if (!ok)
            throw Refused{QStringLiteral("序号列表有误:") + text};
        ids.push_back(id);
    }
    return ids;
}

// Unpacks all rows of a request before any is acted on. A request that cannot be opened is refused
// with the unpacker's text. One without rows gives an empty vector, and the loops over it then do
// nothing.
template <typename Record>
std::vector<Record> Rows(const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        throw Refused{error};
    std::vector<Record> rows;
    for (in.First(); !in.IsEOF(); in.Next()) {
        // A new default record is added for each row and filled in place, so no value carries over
        // from the row before.
        rows.emplace_back();
        ReadRowToObject(&in, &rows.back());
    }
    return rows;
}

// Runs a query with one key and collects its first column. The ids are gathered before the caller
// uses them, so he may delete from the table they were read from.
std::vector<qint64> QueryIds(Database& db, const QString& sql, qint64 key)
{
    Statement s = db.prepare(sql);
    s.bind(1, key);
    std::vector<qint64> ids;
    while (s.step())
        ids.push_back(s.integer(0));
    return ids;
}

// Each pool is checked, logged and then deleted. The log has to come first, because it is selected
// from the member and pool rows that the deletions remove. A serial listed twice is refused the
// second time, as FindPool no longer finds it, and the transaction then undoes the first deletion
// too.
void DeletePools(Database& db, const Caller& caller, const std::vector<qint64>& serials)
{
    for (qint64 serial : serials) {
        caller.CheckPool(FindPool(db, serial));
        // The members go with their pool, logged with the deletion itself.
        for (const char* table : {"ttradestock", "tinvalidtradestock"})
            db.prepare(QStringLiteral("insert into ttradestockadjust (l_date, l_time, l_operator_no, vc_opcontent, "
                                      "c_trade_type, l_fund_id, l_serial_id, vc_inter_code) select ?2, ?3, ?4, '删除', "
                                      "t.c_trade_type, t.l_fund_id, t.l_serial_id, m.vc_inter_code from %1 m join "
                                      "ttradetypes t on t.l_serial_id = m.l_serial_id where m.l_serial_id = ?1")
                           .arg(QLatin1StringView(table)))
                .bindAll({serial, servicekit::Today(), servicekit::NowTime(), caller.op()})
                .execute();
        // The members and the operators' rights on the pool go before the pool's own row, so no
        // statement leaves rows that point to a pool already gone.
        for (const char* sql :
             {"delete from ttradestock where l_serial_id = ?1", "delete from tinvalidtradestock where l_serial_id = ?1",
              "delete from toptradetype where l_serial_id = ?1", "delete from ttradetypes where l_serial_id = ?1"})
            db.prepare(QString::fromLatin1(sql)).bind(1, serial).execute();
    }
}

// Zero is accepted; only negative limits are refused.
void CheckMaxAmount(const RIN_STOCKPOOL& p)
{
    if (p.l_max_amount < 0)
        throw Refused{QStringLiteral("股票池最大数量不能为负数:") + QString::number(p.l_max_amount)};
}

// There is no stored pool to check yet, so the company and type are those the request names, held
// against the caller's own. The serial sent by the client is not used.
void AddPool(Database& db, const Caller& caller, const RIN_STOCKPOOL& p)
{
    caller.CheckCompany(p.l_company_no);
    caller.CheckType(p.c_stockpool_type);
    if (p.vc_trade_name.trimmed().isEmpty())
        throw Refused{QStringLiteral("股票池名称不能为空")};
    CheckMaxAmount(p);
    // A parent of -1 makes a top-level pool. Otherwise the parent must be an existing pool of the
    // caller's company and of the same type, so one tree never mixes types through this path.
    if (p.l_parent_id != -1) {
        const Pool parent = FindPool(db, p.l_parent_id);
        caller.CheckCompany(parent.company);
        if (parent.poolType != p.c_stockpool_type)
            throw Refused{QStringLiteral("上级股票池类型不符")};
    }
    // Pools and dimension nodes share ttradetypes: the serial comes from the nodes' sequence,
    // moved past any row that was stored without it.
    db.exec(QStringLiteral("update tarnsequence set l_value = max(l_value + l_increment, (select coalesce(max(l_serial_id), "
                           "0) + 1 from ttradetypes)) where vc_name = 'seqtradetypeno'"));
    // Reads back the value stored just above, within the same transaction. With the sequence at
    // 40, an increment of 1 and 57 as the highest serial in the table, the larger of 41 and 58 is
    // kept and the new pool gets 58.
    const qint64 serial =
        db.scalar(QStringLiteral("select l_value from tarnsequence where vc_name = 'seqtradetypeno'")).toLongLong();
    Statement ins = db.prepare(QStringLiteral(
        "insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type, "
        "l_fund_id, l_company_id, l_dimlayer_id, l_company_no, vc_remarks, c_stockpool_type, c_company_ralation, "
        "l_max_amount) values (?1, ?2, ?3, ?4, ?5, '5', ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"));
    // A top-level pool, or one sent without a root, becomes its own root; otherwise the root is
    // taken from the request. The order of the values must follow the column list above, where '5'
    // is written out and takes no parameter.
    ins.bindAll({serial, p.l_parent_id, p.l_parent_id == -1 || p.l_root_id == 0 ? serial : qint64(p.l_root_id),
                 p.vc_trade_name, p.vc_trade_no, p.l_fund_id, p.l_company_id, p.l_dimlayer_id, p.l_company_no, p.vc_remarks,
                 p.c_stockpool_type, p.c_company_ralation, p.l_max_amount});
    ins.execute();
    // Without this row CheckPool would refuse the new pool to the operator who has just created
    // it.
    db.prepare(
          QStringLiteral("insert or replace into toptradetype (l_operator_no, l_serial_id, vc_right) values (?1, ?2, '1')"))
        .bindAll({caller.op(), serial})
        .execute();
}

// The check runs on the pool as stored, not on the type or company in the request. Those two, the
// fund and the parent are not among the updated columns, so a modification cannot move a pool.
void ModifyPool(Database& db, const Caller& caller, const RIN_STOCKPOOL& p)
{
    caller.CheckPool(FindPool(db, p.l_serial_id));
    if (p.vc_trade_name.trimmed().isEmpty())
        throw Refused{QStringLiteral("股票池名称不能为空")};
    CheckMaxAmount(p);
    db.prepare(QStringLiteral("update ttradetypes set vc_trade_no = ?2, vc_trade_name = ?3, vc_remarks = ?4, "
                              "l_max_amount = ?5, l_company_id = ?6, c_company_ralation = ?7 where l_serial_id = ?1"))
        .bindAll({p.l_serial_id, p.vc_trade_no, p.vc_trade_name, p.vc_remarks, p.l_max_amount, p.l_company_id,
                  p.c_company_ralation})
        .execute();
}

// One request in one transaction: a refusal or a database error answers its text and undoes
// everything the request did.
template <typename Body>
ServiceReply Answer(Database& db, const Body& body)
{
    // The transaction lives inside the try block, so it is already destroyed when a catch builds
    // its reply. An exception of another type is not answered here and passes on to whoever called
    // the service.
    try {
        Transaction tx(db);
        body();
        // The commit stands inside the try as well, so a database error while committing is
        // answered with its message and not reported as success.
        tx.commit();
    } catch (const Refused& r) {
        return ServiceReply::carray(Reply(-1, r.text));
    } catch (const DatabaseError& e) {
        return ServiceReply::carray(Reply(-1, e.message()));
    }
    return ServiceReply::carray(Reply(0, QString()));
}

// Carries out the rows in the order sent, all in one transaction: if the third row is refused, the
// first two are undone with it.
ServiceReply StockPoolOperator(BackOffice& office, const ServiceRequest& req)
{
    Database& db = office.database();
    return Answer(db, [&] {
        // Built inside the body so that Answer turns a refusal by its constructor into a reply.
        const Caller caller(db, req);
        caller.CheckMaintain();
        // For action 3 the row is only a carrier: the serials to delete stand as a comma-separated
        // list in vc_other_remarks, and l_serial_id is not read.
        for (const RIN_STOCKPOOL& p : Rows<RIN_STOCKPOOL>(req)) {
            if (p.l_action == 1)
                AddPool(db, caller, p);
            else if (p.l_action == 2)
                ModifyPool(db, caller, p);
            else if (p.l_action == 3)
                DeletePools(db, caller, IdList(p.vc_other_remarks));
            else
                throw Refused{QStringLiteral("未知操作类型:") + QString::number(p.l_action)};
        }
    });
}

// Deletes from both member tables, so the caller need not know where the security stands. A
// security that is in neither is no error.
void RemoveMember(Database& db, const RIN_STOCKPOOLSTOCK& r)
{
    for (const char* sql : {"delete from ttradestock where l_serial_id = ?1 and vc_inter_code = ?2",
                            "delete from tinvalidtradestock where l_serial_id = ?1 and vc_inter_code = ?2"})
        db.prepare(QString::fromLatin1(sql)).bindAll({r.l_serial_id, r.vc_inter_code}).execute();
}

// Puts a member into the given table with the operators named in r, so callers must first set both
// operator fields to the values they have verified. The table name goes into the SQL text and has
// to be one of the literals of this code.
void PutMember(Database& db, const RIN_STOCKPOOLSTOCK& r, const char* table)
{
    // Clears both tables first. This moves a member from one table to the other, keeps it out of
    // both at once and replaces an earlier entry with the new figures.
    RemoveMember(db, r);
    db.prepare(QStringLiteral("insert into %1 (l_serial_id, vc_inter_code, en_stock_power, c_contain, vc_memo, "
                              "l_near_amount, l_operator_no, l_add_date, l_add_time, l_date, l_checkoperator_no) values "
                              "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
                   .arg(QLatin1StringView(table)))
        .bindAll({r.l_serial_id, r.vc_inter_code, r.en_stock_power, r.c_contain, r.vc_memo, r.l_near_amount, r.l_operator_no,
                  servicekit::Today(), servicekit::NowTime(), servicekit::Today(), r.l_checkoperator_no})
        .execute();
}

// One waiting request per row under a review number of its own; the rows of one batch carry
// its number (drawn from the same sequence) and are decided together.
void FileRequest(Database& db, const RIN_STOCKPOOLSTOCK& r, qint64 op)
{
    // An empty batch number or kNoBatchNo marks a request that stands alone. Any other must be a
    // positive number: "12a" fails to convert and "0" converts but is not above zero, so both are
    // refused.
    if (!r.vc_batch_no.trimmed().isEmpty() && r.vc_batch_no != QLatin1String(risk::kNoBatchNo)) {
        bool ok = false;
        if (r.vc_batch_no.trimmed().toLongLong(&ok) <= 0 || !ok)
            throw Refused{QStringLiteral("复核批次号有误:") + r.vc_batch_no};
    }
    const qint64 inputNo = servicekit::NextSerial(db, "seqcheckinputno");
    const int flag = r.l_op_mode;
    // Only modes 1 to 4 can be filed. The mode is stored in c_input_flag as the kind of change.
    if (flag < 1 || flag > 4)
        throw Refused{QStringLiteral("未知操作类型:") + QString::number(flag)};
    // A request consists of two rows under the same input number: this one holds its state, '1'
    // for waiting, and the next one the change itself. The maker in both is op, the verified
    // caller, whatever operator the row names.
    db.prepare(QStringLiteral("insert into tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, "
                              "c_input_flag, c_check_flag) values (?1, ?2, ?3, ?4, ?5, '1')"))
        .bindAll({inputNo, servicekit::Today(), servicekit::NowTime(), op, QString::number(flag)})
        .execute();
    db.prepare(QStringLiteral("insert into tchecktradestock (l_input_no, l_serial_id, vc_inter_code, "
                              "en_stock_power, c_contain, vc_memo, l_near_amount, l_operator_no, l_add_date, l_date, "
                              "vc_batch_no, l_origin_serial_id, l_origin_table, c_trade_type, l_fund_id) values "
                              "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)"))
        .bindAll({inputNo, r.l_serial_id, r.vc_inter_code, r.en_stock_power, r.c_contain, r.vc_memo, r.l_near_amount, op,
                  servicekit::Today(), servicekit::Today(), r.vc_batch_no, r.l_origin_serial_id, r.l_origin_table,
                  r.c_trade_type, r.l_fund_id})
        .execute();
}

// A request is decided only within its maker's company, whatever number the row names.
void CheckMakersCompany(Database& db, qint64 Maker, qint64 Op, qint64 InputNo)
{
    // The same query serves both operators, so an operator without a company counts as company 0
    // on either side of the comparison.
    const QString companies = QStringLiteral("select coalesce(l_company_no, 0) from toperator where l_operator_no = ?");
    if (db.scalar(companies, {Maker}).toLongLong() != db.scalar(companies, {Op}).toLongLong())
        throw Refused{QString::fromUtf8(servicekit::kOtherCompany) + QLatin1Char(':') + QString::number(InputNo)};
}

// The maker of the waiting request a pass row carries out, read from the request itself: the
// row names it, and its security and kind must be the row's (a pass also changes the sub-pools
// and dependants of the requested pool, so the pool may differ).
qint64 PassedRequestMaker(Database& db, const RIN_STOCKPOOLSTOCK& r, bool dimension, qint64 op)
{
    // Finds the request only while it still waits and holds this security and kind. It does not
    // mark the request as decided, so several pass rows may name the same one until a decision row
    // closes it.
    Statement s = db.prepare(QStringLiteral(
        "select c.l_input_operator from tcheck c where c.l_input_no = ?1 and c.c_check_flag = '1' and exists (select 1 "
        "from tchecktradestock a where a.l_input_no = c.l_input_no and a.vc_inter_code = ?2 and "
        "(coalesce(a.c_trade_type, '') = 'A') = ?3)"));
    // The third value is a truth value compared with the result of the '= A' test in the SQL, so 1
    // looks for a dimension request and 0 for a pool request.
    s.bindAll({qint64(r.l_input_no), r.vc_inter_code, dimension});
    if (!s.step())
        throw Refused{QStringLiteral("复核模式下只能提交待复核记录:") + QString::number(r.l_input_no)};
    const qint64 maker = s.integer(0);
    CheckMakersCompany(db, maker, op, r.l_input_no);
    return maker;
}

// The review numbers of a decision row: "2" passes, "3" refuses, and it names at least one.
std::vector<qint64> DecisionInputs(const QString& CheckFlag, const QString& InputNos)
{
    // The flag is stored as it stands by MarkDecided, so anything but "2" or "3" has to be stopped
    // here.
    if (CheckFlag != QLatin1String("2") && CheckFlag != QLatin1String("3"))
        throw Refused{QStringLiteral("复核标志有误:") + CheckFlag};
    const std::vector<qint64> inputs = IdList(InputNos);
    // An empty list would otherwise make the loops of the callers do nothing and the request would
    // be answered as a success.
    if (inputs.empty())
        throw Refused{QStringLiteral("没有指定复核记录")};
    return inputs;
}

// Sets the decision without looking at the present state; Decide and DynamicDimCheck have to make
// sure first that the request is still waiting.
void MarkDecided(Database& db, qint64 InputNo, const QString& CheckFlag, qint64 Op)
{
    db.prepare(QStringLiteral("update tcheck set c_check_flag = ?2, l_check_date = ?3, l_check_time = ?4, "
                              "l_check_operator = ?5 where l_input_no = ?1"))
        .bindAll({InputNo, CheckFlag, servicekit::Today(), servicekit::NowTime(), Op})
        .execute();
}

// Decides waiting requests of its own kind only (pool members, or with Dimension the
// dimension nodes' securities); the maker is the request's.
void Decide(Database& db, const RIN_STOCKPOOLSTOCK& r, qint64 op, bool Dimension, bool AllowSelf = false)
{
    // Only the state of the requests changes here; the members are moved by the pass rows. Those
    // rows need their request still waiting, so they must come before the decision row that closes
    // it. A number listed twice is refused the second time, because the first turn has already
    // marked it.
    for (qint64 inputNo : DecisionInputs(r.c_check_flag, r.vc_input_nos)) {
        Statement s = db.prepare(QStringLiteral(
            "select c.c_check_flag, c.l_input_operator from tcheck c where c.l_input_no = ?1 and exists (select 1 from "
            "tchecktradestock a where a.l_input_no = c.l_input_no and (coalesce(a.c_trade_type, '') = 'A') = ?2)"));
        s.bindAll({inputNo, Dimension});
        // A request of the other kind, one already decided and one that does not exist are all
        // answered alike.
        if (!s.step() || s.text(0) != QLatin1String("1"))
            throw Refused{QStringLiteral("复核记录不存在或已处理:") + QString::number(inputNo)};
        // Pool members are decided with AllowSelf left false, so there the maker is always
        // refused; the dimension rows pass in what parameter 30301 says.
        if (s.integer(1) == op && !AllowSelf)
            throw Refused{QStringLiteral("不能复核自己提交的记录:") + QString::number(inputNo)};
        CheckMakersCompany(db, s.integer(1), op, inputNo);
        MarkDecided(db, inputNo, r.c_check_flag, op);
    }
}

// The caller (in Op) and his letters of menu 9081, the dimension window's; refused when the
// connection speaks for nobody.
QString DimensionRights(Database& db, const ServiceRequest& req, qint64& Op)
{
    // Op is set before the rights are read, so the caller has the verified operator number for his
    // later checks. The letters are returned unchecked, as each service asks for a different one.
    Op = servicekit::CallerOperator(db, req);
    if (Op == 0)
        throw Refused{QStringLiteral("操作员未登录")};
    return db
        .scalar(QStringLiteral("select vc_menu_rights from topmenurights where l_operator_no = ? and vc_menu_no = "
                               "'9081'"),
                {Op})
        .toString();
}

// Securities of dimension nodes (trade type "A") answer to the dimension window's rights: "1"
// of menu 9081 and "1" on the node's class to change them, "7" to pass or refuse; review by
// parameter 60671. Nobody passes his own change unless parameter 30301 allows it.
void DimensionStockRows(Database& db, const ServiceRequest& req, const std::vector<RIN_STOCKPOOLSTOCK>& rows)
{
    qint64 op = 0;
    const QString rights = DimensionRights(db, req, op);
    const auto parameter = [&db](int serial) {
        return db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = ?"), {serial})
            .toString()
            .trimmed();
    };
    // Both parameters are read once, so all rows of a request are judged under the same settings.
    const bool review = parameter(60671) == QLatin1String("1");
    const bool allowSelf = parameter(30301) == QLatin1String("1");
    for (const RIN_STOCKPOOLSTOCK& r : rows) {
        // PoolStockOperator chooses this path by the first row alone, so every further row is
        // checked here for the same type.
        if (r.c_trade_type != QLatin1String("A"))
            throw Refused{QStringLiteral("同一请求不能混合维度证券与股票池证券")};
        // A row with a check flag only decides requests. It is finished here, before the node and
        // the security are looked at, since it need not name either.
        if (!r.c_check_flag.isEmpty()) {
            if (!rights.contains(QLatin1Char('7')))
                throw Refused{QStringLiteral("没有维度证券复核权限")};
            Decide(db, r, op, true, allowSelf);
            continue;
        }
        // A reviewer's pass names the request it carries out; the maker's own rights do not
        // matter then.
        const bool pass = r.l_finally_table != 3 && r.l_input_no != 0;
        // Works on a copy so that the operators sent by the client are replaced: the caller is the
        // maker with no checker, unless the row is a pass.
        RIN_STOCKPOOLSTOCK row = r;
        row.l_operator_no = int(op);
        row.l_checkoperator_no = 0;
        if (pass) {
            if (!rights.contains(QLatin1Char('7')))
                throw Refused{QStringLiteral("没有维度证券复核权限")};
            // On a pass the member is stored under the maker read from the request, with the
            // caller as its checker.
            row.l_operator_no = int(PassedRequestMaker(db, r, true, op));
            row.l_checkoperator_no = int(op);
            if (row.l_operator_no == op && !allowSelf)
                throw Refused{QStringLiteral("不能复核自己提交的记录:") + r.vc_inter_code};
        } else if (!rights.contains(QLatin1Char('1')))
            throw Refused{QStringLiteral("没有维度维护权限")};
        // The right is held on the node's class, not on the node, so the class's serial is fetched
        // first and used for the lookup below.
        Statement node = db.prepare(QStringLiteral("select l_dimserial_id from ttradetypes where l_serial_id = ?1 and "
                                                   "c_trade_type = 'A'"));
        node.bind(1, qint64(r.l_serial_id));
        if (!node.step())
            throw Refused{QStringLiteral("维度节点不存在:") + QString::number(r.l_serial_id)};
        const QString classRight =
            db.scalar(QStringLiteral("select vc_right from toptradetype where l_operator_no = ? and l_serial_id = ?"),
                      {op, node.integer(0)})
                .toString();
        // A reviewer passing a request needs letter "7" and no right on the class; a direct change
        // and a newly filed request need both "1"s.
        if (!pass && !classRight.contains(QLatin1Char('1')))
            throw Refused{QStringLiteral("没有该维度的操作权限:") + QString::number(node.integer(0))};
        if (db.scalar(QStringLiteral("select count(*) from tstockinfo where vc_inter_code = ?"), {r.vc_inter_code})
                .toInt() == 0)
            throw Refused{QStringLiteral("找不到对应的证券信息:") + r.vc_inter_code};
        // Filing comes after the checks of the node, the right and the security, so a request that
        // waits has met them, and before the review test, because filing is what the review mode
        // allows.
        if (r.l_finally_table == 3) {
            FileRequest(db, r, op);
            continue;
        }
        if (review && !pass)
            throw Refused{QStringLiteral("复核模式下只能提交待复核记录")};
        // Dimension nodes know only removal (0) and the normal table (1). Table 2, which pools
        // have, is refused here.
        if (r.l_finally_table == 0)
            RemoveMember(db, r);
        else if (r.l_finally_table == 1)
            PutMember(db, row, "ttradestock");
        else
            throw Refused{QStringLiteral("目标表有误:") + QString::number(r.l_finally_table)};
    }
}

ServiceReply PoolStockOperator(BackOffice& office, const ServiceRequest& req)
{
    Database& db = office.database();
    return Answer(db, [&] {
        const std::vector<RIN_STOCKPOOLSTOCK> rows = Rows<RIN_STOCKPOOLSTOCK>(req);
        // The first row decides the kind of the whole request. A request without rows goes on to
        // Caller, so it still needs a login and a pool right before it is answered.
        if (!rows.empty() && rows.front().c_trade_type == QLatin1String("A"))
            return DimensionStockRows(db, req, rows);
        const Caller caller(db, req);
        const bool review = ReviewMode(db);
        for (const RIN_STOCKPOOLSTOCK& r : rows) {
            // Decision rows need the review letter only. They name requests and no pool, so the
            // checks on the pool are skipped.
            if (!r.c_check_flag.isEmpty()) {
                caller.CheckReview();
                Decide(db, r, caller.op(), false);
                continue;
            }
            // A pass names the request it carries out.
            const bool pass = r.l_finally_table != 3 && r.l_input_no != 0;
            // A pass needs "9", while a direct change or a new request needs "1". A checker with
            // "9" alone can therefore pass requests but not file any.
            if (pass)
                caller.CheckReview();
            else
                caller.CheckMaintain();
            const Pool pool = FindPool(db, r.l_serial_id);
            caller.CheckPool(pool);
            // A row of mode 0 with a file path announces an import and changes no member. It logs
            // the file name, stores the path on the pool and skips the check of the security,
            // since it need not name one.
            if (r.l_op_mode == 0 && !r.vc_imp_file_path.isEmpty()) {
                db.prepare(QStringLiteral("insert into ttradestockadjust (l_date, l_time, l_operator_no, vc_opcontent, "
                                          "c_trade_type, l_fund_id, l_serial_id) values (?1, ?2, ?3, ?4, '5', ?5, ?6)"))
                    .bindAll({servicekit::Today(), servicekit::NowTime(), caller.op(),
                              QStringLiteral("导入文件:") + r.vc_imp_file_path, pool.fund, pool.serial})
                    .execute();
                // The pool keeps its file for the import by stored paths.
                db.prepare(QStringLiteral("update ttradetypes set vc_file_path = ?1 where l_serial_id = ?2"))
                    .bindAll({r.vc_imp_file_path, pool.serial})
                    .execute();
                continue;
            }
            // Stops codes that are not in the table of securities before they reach a request or a
            // member table. Removals are held to it too.
            if (db.scalar(QStringLiteral("select count(*) from tstockinfo where vc_inter_code = ?"), {r.vc_inter_code})
                    .toInt() == 0)
                throw Refused{QStringLiteral("找不到对应的证券信息:") + r.vc_inter_code};
            if (r.l_finally_table == 3) {
                FileRequest(db, r, caller.op());
                continue;
            }
            // Under review a member changes only in another operator's pass of a request its maker
            // still has waiting; the pass's decision row may come in a later batch. The member
            // keeps the request's maker, whoever the row names.
            RIN_STOCKPOOLSTOCK row = r;
            // These two values stand for a direct change: the caller is the maker and nobody has
            // checked it. A pass replaces both below.
            row.l_operator_no = int(caller.op());
            row.l_checkoperator_no = 0;
            if (pass) {
                row.l_operator_no = int(PassedRequestMaker(db, r, false, caller.op()));
                row.l_checkoperator_no = int(caller.op());
                // No parameter softens this for pool members, unlike the dimension rows, where
                // 30301 may allow it.
                if (row.l_operator_no == caller.op())
                    throw Refused{QStringLiteral("不能复核自己提交的记录:") + r.vc_inter_code};
            } else if (review)
                throw Refused{QStringLiteral("复核模式下只能提交待复核记录")};
            // 0 takes the member out, 1 puts it into the normal table and 2 into the invalid one.
            // PutMember gets row with the verified operators; for a removal r is enough, as only
            // the pool and the code are read.
            if (r.l_finally_table == 0)
                RemoveMember(db, r);
            else if (r.l_finally_table == 1)
                PutMember(db, row, "ttradestock");
            else if (r.l_finally_table == 2)
                PutMember(db, row, "tinvalidtradestock");
            else
                throw Refused{QStringLiteral("目标表有误:") + QString::number(r.l_finally_table)};
            // Mode 4 moves a security between pools. With origin 12 and target 15 the row has just
            // put it into 15, and it is now taken out of 12. An origin of 0 or one equal to the
            // target is skipped, since the second would remove the member just stored.
            if (r.l_op_mode == 4 && r.l_origin_serial_id > 0 && r.l_origin_serial_id != r.l_serial_id) {
                RIN_STOCKPOOLSTOCK source = r;
                source.l_serial_id = r.l_origin_serial_id;
                // The origin pool loses a member, so the caller needs his rights on that pool as
                // well; without them the insertion above is undone too.
                caller.CheckPool(FindPool(db, source.l_serial_id));
                RemoveMember(db, source);
            }
        }
    });
}

// Dimension layers, "svc_dimlayeroperator": l_action 1 adds a layer of number 0 under a new
// number or replaces a layer's name and accounts, 2 deletes a layer and its accounts. What the
// client checks is checked again: a change must keep covering the accounts of every rule that
// uses one of the layer's dimensions, and a layer such a rule uses is not deleted.
struct LayerRule {
    qint64 serial = 0;
    // funds and groups are comma-separated id lists as the rule stores them; LayerCovers reads one
    // or the other.
    QString summary, funds, groups;
};

std::vector<LayerRule> RulesOfLayer(Database& db, qint64 layer)
{
    // A rule that uses two dimensions of the same layer would appear twice, hence the distinct.
    // The parameter value is stored as text, so the dimension's serial is cast to text for the
    // comparison.
    Statement s = db.prepare(
        QStringLiteral("select distinct a.l_serial_no, a.vc_summary, a.vc_fund_ids, a.vc_layer_ids from triskcontrol a, "
                       "triskcontrolparam b, ttradetypes c where a.l_serial_no = b.l_serial_no and b.c_param_type = 'E' and "
                       "b.vc_param_value = cast(c.l_serial_id as text) and c.l_dimlayer_id = ?1 order by a.l_serial_no"));
    s.bind(1, layer);
    std::vector<LayerRule> rules;
    while (s.step())
        rules.push_back(LayerRule{s.integer(0), s.text(1), s.text(2), s.text(3)});
    return rules;
}

// An empty list covers nothing, "-1" everything; a fund-based layer ("1") is judged on the
// rule's accounts, any other on its groups.
bool LayerCovers(const QStringList& accounts, const QString& accountType, const LayerRule& rule)
{
    // An empty list is turned away before the rule is looked at, so a layer that some rule uses
    // cannot be saved without accounts.
    if (accounts.isEmpty())
        return false;
    if (accounts.contains(QStringLiteral("-1")))
        return true;
    const QString ids = accountType == QLatin1String("1") ? rule.funds : rule.groups;
    // Every id of the rule must be in the list: for "3, 8" against 3 and 5 the missing 8 gives
    // false. Empty parts are kept by this split, so a rule without ids yields one empty id, which
    // must be in the list as well.
    for (const QString& id : ids.split(QLatin1Char(',')))
        if (!accounts.contains(id.trimmed()))
            return false;
    return true;
}

// The accounts a layer of the company may name by its select type: "1" funds, "7" fund types,
// "3" account groups; "-1" names them all.
std::set<QString> CompanyAccounts(Database& db, const QString& selectType, qint64 company)
{
    // Any select type other than "1" and "7" is looked up among the account groups, so an unknown
    // type is not refused here but finds only group ids.
    const QString sql = selectType == QLatin1String("1")
                            ? QStringLiteral("select cast(l_fund_id as text) from tfundinfo where l_company_no = ?1")
                        : selectType == QLatin1String("7")
                            ? QStringLiteral("select distinct c_fund_type from tfundinfo where l_company_no = ?1")
                            : QStringLiteral("select cast(l_group_id as text) from taccountgroup where "
                                             "l_company_no = ?1");
    std::set<QString> ids{QStringLiteral("-1")};
    Statement s = db.prepare(sql);
    s.bind(1, company);
    while (s.step())
        ids.insert(s.text(0).trimmed());
    return ids;
}

// Checks the name, the company and the accounts first and writes afterwards. Number 0 creates a
// layer; any other number replaces the name, type and accounts of an existing one.
void SaveLayer(Database& db, const Caller& caller, const risk::RIN_DIMLAYER& l)
{
    if (l.vc_dimlayer_name.trimmed().isEmpty())
        throw Refused{QStringLiteral("维度层次名称不能为空")};
    qint64 layer = l.l_dimlayer_id;
    if (layer != 0) {
        const QVariant owner = db.scalar(
            QStringLiteral("select coalesce(l_company_no, 0) from tdimensionlayer where l_dimlayer_id = ?"), {layer});
        if (!owner.isValid() || owner.isNull())
            throw Refused{QStringLiteral("维度层次不存在:") + QString::number(layer)};
        // The stored company is checked here and the one in the request just below. Both must be
        // the caller's, so a layer can be neither taken from another company nor handed to one.
        caller.CheckCompany(owner.toLongLong());
    }
    caller.CheckCompany(l.l_company_no);
    // Bounded by the company's accounts, each once: a long list of made-up ids is refused at
    // its first stranger instead of being written row by row.
    const std::set<QString> known = CompanyAccounts(db, l.c_account_select_type, caller.company());
    std::set<QString> seen;
    QStringList accounts;
    // Blanks are trimmed and repeats dropped while the order is kept: "3, 8,3" leaves 3 and 8,
    // provided both belong to the company.
    for (const QString& item : l.vc_account_ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString a = item.trimmed();
        if (!known.count(a))
            throw Refused{QStringLiteral("账户不属于本公司:") + a};
        if (seen.insert(a).second)
            accounts << a;
    }
    if (layer == 0) {
        // The new number is one above the highest in use, or 1 in an empty table. A new layer has
        // no dimensions that a rule could use, so the coverage check is needed only in the other
        // branch.
        layer = db.scalar(QStringLiteral("select coalesce(max(l_dimlayer_id), 0) + 1 from tdimensionlayer")).toLongLong();
        db.prepare(QStringLiteral("insert into tdimensionlayer (l_dimlayer_id, vc_dimlayer_name, c_account_type, "
                                  "l_company_no, l_date) values (?1, ?2, ?3, ?4, ?5)"))
            .bindAll({layer, l.vc_dimlayer_name, l.c_account_type, l.l_company_no, l.l_date})
            .execute();
    } else {
        // Runs against the list about to be stored, before anything is changed, and names the
        // first rule that would lose an account.
        for (const LayerRule& r : RulesOfLayer(db, layer))
            if (!LayerCovers(accounts, l.c_account_type, r))
                throw Refused{QStringLiteral("风控[") + QString::number(r.serial) + QLatin1Char('-') + r.summary +
                              QStringLiteral("]涉及的账户不完全包含在修改后的账户列表中")};
        db.prepare(QStringLiteral("update tdimensionlayer set vc_dimlayer_name = ?2, c_account_type = ?3, l_company_no = "
                                  "?4, l_date = ?5 where l_dimlayer_id = ?1"))
            .bindAll({layer, l.vc_dimlayer_name, l.c_account_type, l.l_company_no, l.l_date})
            .execute();
        // The old accounts are removed completely, and the loop below then writes the new list for
        // both branches.
        db.prepare(QStringLiteral("delete from tdimlayeraccount where l_dimlayer_id = ?1")).bind(1, layer).execute();
    }
    Statement ins = db.prepare(QStringLiteral(
        "insert into tdimlayeraccount (l_dimlayer_id, c_account_select_type, vc_account_id) values (?1, ?2, ?3)"));
    for (const QString& a : accounts) {
        // The statement is prepared once and run for each account, so it has to be reset before
        // new values are bound.
        ins.reset();
        ins.bindAll({layer, l.c_account_select_type, a}).execute();
    }
}

// The layer must exist, belong to the caller's company and have no dimension used by a rule. The
// refusal names only the first such rule, so after that one is cleared another may still stand in
// the way.
void DeleteLayer(Database& db, const Caller& caller, qint64 layer)
{
    const QVariant owner = db.scalar(
        QStringLiteral("select coalesce(l_company_no, 0) from tdimensionlayer where l_dimlayer_id = ?"), {layer});
    if (!owner.isValid() || owner.isNull())
        throw Refused{QStringLiteral("维度层次不存在:") + QString::number(layer)};
    caller.CheckCompany(owner.toLongLong());
    const std::vector<LayerRule> rules = RulesOfLayer(db, layer);
    if (!rules.empty())
        throw Refused{QStringLiteral("维度层次下的维度被风控[") + QString::number(rules.front().serial) + QLatin1Char('-') +
                      rules.front().summary + QStringLiteral("]使用，不能删除")};
    // The accounts go first, so they never refer to a layer that is already deleted.
    db.prepare(QStringLiteral("delete from tdimlayeraccount where l_dimlayer_id = ?1")).bind(1, layer).execute();
    db.prepare(QStringLiteral("delete from tdimensionlayer where l_dimlayer_id = ?1")).bind(1, layer).execute();
}

ServiceReply DimLayerOperator(BackOffice& office, const ServiceRequest& req)
{
    Database& db = office.database();
    return Answer(db, [&] {
        const Caller caller(db, req);
        // Both letters are required: "A" for the layers and "1" for changing anything. A caller
        // who holds only one of them is refused before a row is read.
        caller.CheckLayers();
        caller.CheckMaintain();
        for (const risk::RIN_DIMLAYER& l : Rows<risk::RIN_DIMLAYER>(req)) {
            if (l.l_action == 1)
                SaveLayer(db, caller, l);
            else if (l.l_action == 2) {
                // DeleteLayer leaves ttradetypes alone, so the query below still finds the layer's
                // pools by its number. DeletePools checks each of them, and a single pool the
                // caller has no right on brings the layer back as well.
                DeleteLayer(db, caller, l.l_dimlayer_id);
                // The layer's pools go with it (their members logged), as the desk asks.
                DeletePools(db, caller,
                            QueryIds(db,
                                     QStringLiteral("select l_serial_id from ttradetypes where l_dimlayer_id = ?1 "
                                                    "and l_fund_id = -999 and c_trade_type = '5'"),
                                     l.l_dimlayer_id));
            } else
                throw Refused{QStringLiteral("未知操作类型:") + QString::number(l.l_action)};
        }
    });
}

// Waiting dynamic node changes, "svc_dynamicdimcheck": right "8" of menu 9081, never the
// maker's own unless parameter 30301 allows it. A pass brings a change's node columns and
// parameters into force (a deletion removes the node and its parameters) and drops the dynamic
// classes of dictionary 11032 its reason names; the whole call in one transaction.
const char* const kDynamicNodeColumns =
    "l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, c_trade_type, l_fund_id, l_company_id, "
    "l_dimlayer_id, l_company_no, vc_remarks, l_max_amount, l_dimserial_id, l_date, en_trade_power, "
    "vc_underlying_index, vc_dynamic_sql, vc_dynamic_condition, c_calculate_type, c_calculate_model, l_last_date, "
    "c_trade_status, l_operator_no, c_share_flag";
// The same list names the target columns and the selected ones, so each name has to exist in both
// tdynamicdimparam and tcheckdynamicdimparam.
const char* const kDynamicParamColumns =
    "l_serial_id, l_template_no, c_param1_type_value, c_param1_compare_value, vc_param1_value, c_param2_type_value, "
    "c_param2_compare_value, vc_param2_value, c_param3_type_value, c_param3_compare_value, vc_param3_value";

// Carries out one passed change from the rows filed under inputNo: dictionary items first, then
// the old parameters, then the node, then the new parameters. It neither checks nor marks the
// request; DynamicDimCheck does both around the call.
void PassDynamicChange(Database& db, qint64 inputNo, const QString& inputFlag, const QString& reason)
{
    // An item is dropped when its code occurs anywhere in the reason, so a reason with "A12" drops
    // an item "A12" and also an item "A1". Empty codes are left out because they would match any
    // reason.
    if (!reason.trimmed().isEmpty())
        db.prepare(QStringLiteral("delete from tdictionary where l_dictionary_no = 11032 and vc_item_code <> '' and "
                                  "instr(?1, vc_item_code) > 0"))
            .bind(1, reason)
            .execute();
    const QString nodes = QStringLiteral("(select l_serial_id from tchecktradetypes where l_input_no = ?1)");
    // The old parameters go in every case: a deletion needs them gone, and a change writes its
    // full set again at the end, without rows left from before.
    db.prepare(QStringLiteral("delete from tdynamicdimparam where l_serial_id in ") + nodes).bind(1, inputNo).execute();
    // Flag "2" is a deletion, which ends here. The condition on trade type '0' keeps it to dynamic
    // nodes, though pools and other nodes share the table.
    if (inputFlag == QLatin1String("2")) {
        db.prepare(QStringLiteral("delete from ttradetypes where c_trade_type = '0' and l_serial_id in ") + nodes)
            .bind(1, inputNo)
            .execute();
        return;
    }
    QStringList updates;
    // Builds parts such as "l_parent_id = excluded.l_parent_id" for all columns but the key. The
    // split relies on the separator ", " in kDynamicNodeColumns, so that list must keep exactly
    // one blank after each comma.
    for (const QString& c : QString::fromLatin1(kDynamicNodeColumns).split(QStringLiteral(", ")))
        if (c != QLatin1String("l_serial_id"))
            updates << c + QStringLiteral(" = excluded.") + c;
    // Adds a new node or updates the one with the same serial. Updating in place keeps the columns
    // that are not in the list, such as vc_file_path, which replacing the row would lose.
    db.prepare(QStringLiteral("insert into ttradetypes (%1) select %1 from tchecktradetypes where l_input_no = ?1 and "
                              "true on conflict (l_serial_id) do update set %2")
                   .arg(QLatin1StringView(kDynamicNodeColumns), updates.join(QStringLiteral(", "))))
        .bind(1, inputNo)
        .execute();
    db.prepare(QStringLiteral("insert into tdynamicdimparam (%1) select %1 from tcheckdynamicdimparam where l_input_no = ?1")
                   .arg(QLatin1StringView(kDynamicParamColumns)))
        .bind(1, inputNo)
        .execute();
}

// Decides each named request in turn within one transaction: it must be waiting, come from the
// caller's company and not be his own unless allowed. The first one that fails undoes those
// decided before it.
ServiceReply DynamicDimCheck(BackOffice& office, const ServiceRequest& req)
{
    Database& db = office.database();
    return Answer(db, [&] {
        qint64 op = 0;
        const QString rights = DimensionRights(db, req, op);
        if (!rights.contains(QLatin1Char('8')))
            throw Refused{QStringLiteral("没有动态维度复核权限")};
        const bool allowSelf =
            db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 30301")).toString().trimmed() ==
            QLatin1String("1");
        const QVariant company = db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"),
                                           {op});
        for (const risk::RIN_DYNAMICDIMCHECK& r : Rows<risk::RIN_DYNAMICDIMCHECK>(req)) {
            for (qint64 inputNo : DecisionInputs(r.c_check_flag, r.vc_input_nos)) {
                // The exists clause limits this service to changes of dynamic nodes, so a waiting
                // request for a security gets the same answer as a number that does not exist.
                Statement s = db.prepare(QStringLiteral(
                    "select c.c_check_flag, c.l_input_operator, c.c_input_flag, ifnull(c.vc_reason, ''), (select "
                    "o.l_company_no from toperator o where o.l_operator_no = c.l_input_operator) from tcheck c "
                    "where c.l_input_no = ?1 and exists (select 1 from tchecktradetypes t where t.l_input_no = "
                    "c.l_input_no and t.c_trade_type = '0')"));
                s.bind(1, inputNo);
                if (!s.step() || s.text(0) != QLatin1String("1"))
                    throw Refused{QStringLiteral("复核记录不存在或已处理:") + QString::number(inputNo)};
                // A request is decided within its maker's company.
                if (!s.isNull(4) && s.integer(4) != company.toLongLong())
                    throw Refused{QString::fromUtf8(servicekit::kOtherCompany)};
                if (s.integer(1) == op && !allowSelf)
                    throw Refused{QStringLiteral("记录") + QString::number(inputNo) +
                                  QStringLiteral("为自己修改的内容,不允许复核自己的内容.")};
                const QString inputFlag = s.text(2), reason = s.text(3);
                // A refusal changes nothing but the request's state; the live node stays as it is.
                if (r.c_check_flag == QLatin1String("2"))
                    PassDynamicChange(db, inputNo, inputFlag, reason);
                // Marked within the loop, so a number named twice in one call is found decided the
                // second time and refuses the whole call.
                MarkDecided(db, inputNo, r.c_check_flag, op);
            }
        }
    });
}

}  // namespace

// Registers the four handlers under the names clients send. Each handler keeps a reference to
// office, so office has to live as long as its services can be called.
void InstallStockPoolServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_stockpooloperator"),
                          [&office](const ServiceRequest& r) { return StockPoolOperator(office, r); });
    office.services().add(QStringLiteral("svc_poolstockoperator"),
                          [&office](const ServiceRequest& r) { return PoolStockOperator(office, r); });
    office.services().add(QStringLiteral("svc_dynamicdimcheck"),
                          [&office](const ServiceRequest& r) { return DynamicDimCheck(office, r); });
    office.services().add(QStringLiteral("svc_dimlayeroperator"),
                          [&office](const ServiceRequest& r) { return DimLayerOperator(office, r); });
}
