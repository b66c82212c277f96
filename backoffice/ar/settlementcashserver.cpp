/*
 * Answers requests for capital accounts over a loopback TCP port and keeps cash, frozen cash and a
 * flow of movements in the database. An acceptor thread gives each accepted connection a thread of
 * its own, which reads a frame, records it with passwords masked, looks for a scripted behaviour
 * and otherwise runs the handler for the function number. A handler works inside one transaction,
 * committed only when the reply carries no error. The script queue, the recorded requests and the
 * list of links are shared between threads under one mutex. start() comes before port() is of use,
 * and stop() joins the threads before it closes the listening socket.
 */
#include "backoffice/ar/settlementcashserver.h"

#include "backoffice/core/businessclock.h"
#include "backoffice/core/database.h"
#include "backoffice/core/loopbacklisten.h"
#include "backoffice/core/passwordhash.h"
#include "framework/data/common/kwerror.h"
#include "platform/zurivor/arwire.h"

#include <QDate>
#include <QMap>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace {

// Capital accounts are checked on every request; the development server keeps the cost low.
constexpr int kPasswordIterations = 4096;
// The limit given to WriteFrame for replies; reading a request waits in steps of 200 instead, so
// that a link looks at the stop flag often.
constexpr int kIdleMs = 60000;

using Fields = QMap<QString, QString>;

// An error number with its text, kept apart from a reply so that CheckAccount can hand out
// pointers to fixed ones.
struct Failure {
    int no;
    QString text;
};

// Builds a reply without rows. With number 0 it is an empty reply that is no error, which serve()
// uses as the stale one.
arwire::Reply Refuse(int no, const QString& text)
{
    arwire::Reply r;
    r.ErrorNo = no;
    r.ErrorMsg = text;
    return r;
}

// Packs the business date into one decimal number, 5 March 2024 becoming 20240305, so that
// "between" on l_init_date compares in date order.
int Today()
{
    return BusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
}

// What the checks need of an account row. The two passwords are separate hashes, and only
// ChangePassword looks at tradeHash.
struct Account {
    QString branch;
    QByteArray passwordHash, tradeHash;
};

bool LoadAccount(Database& db, const QString& fundAccount, Account& a)
{
    Statement s = db.prepare(QStringLiteral(
        "select vc_branch_no, vc_password_hash, vc_trade_password_hash from bo_ar_account where vc_fund_account = ?"));
    s.bind(1, fundAccount);
    // Without a row the output stays untouched, so a caller must not use it after false.
    if (!s.step())
        return false;
    a.branch = s.text(0);
    a.passwordHash = s.text(1).toUtf8();
    a.tradeHash = s.text(2).toUtf8();
    return true;
}

// The account named by the request, with its capital password checked.
const Failure* CheckAccount(Database& db, const Fields& f, Account& a, bool checkPassword)
{
    // Static, because the caller gets a pointer to one of them and reads it after this function
    // has returned. A null result means that the checks passed and that the account is filled in.
    static const Failure kUnknown{-50, QStringLiteral("资金账户不存在")};
    static const Failure kBranch{-51, QStringLiteral("资金账户不属于该营业部")};
    static const Failure kPassword{-52, QStringLiteral("资金密码错误")};
    if (!LoadAccount(db, f.value(QStringLiteral("fund_account")), a))
        return &kUnknown;
    // The branch is compared before the password, so a request with both wrong is refused with
    // -51, not -52.
    if (a.branch != f.value(QStringLiteral("branch_no")))
        return &kBranch;
    if (checkPassword && !VerifyPassword(f.value(QStringLiteral("password")).toUtf8(), a.passwordHash))
        return &kPassword;
    return nullptr;
}

bool Amount(const QString& text, double& value)
{
    bool ok = false;
    // The conversion fails on empty text, which leaves ok false. Zero and negative amounts are
    // refused too: the direction of a movement comes from operate_type, never from a sign.
    value = text.trimmed().toDouble(&ok);
    return ok && value > 0;
}

// Cash of an account in a currency code; false when the account keeps none in it.
bool Cash(Database& db, const QString& account, const QString& currency, double& balance, double& frozen)
{
    Statement s = db.prepare(
        QStringLiteral("select en_balance, en_frozen from bo_ar_cash where vc_fund_account = ? and vc_currency_type = ?"));
    s.bind(1, account).bind(2, currency);
    if (!s.step())
        return false;
    balance = s.real(0);
    frozen = s.real(1);
    return true;
}

// Writes absolute values, not differences. The caller must have read them with Cash() in the same
// transaction, or a movement made in between would be overwritten. Where the account has no row in
// the currency, nothing is written.
void SetCash(Database& db, const QString& account, const QString& currency, double balance, double frozen)
{
    db.prepare(QStringLiteral(
                   "update bo_ar_cash set en_balance = ?, en_frozen = ? where vc_fund_account = ? and vc_currency_type = ?"))
        .bind(1, balance)
        .bind(2, frozen)
        .bind(3, account)
        .bind(4, currency)
        .execute();
}

// The common shape of a successful change: one row whose values stand in the order of the field
// names.
arwire::Reply OneRow(const QStringList& fields, const QStringList& row)
{
    arwire::Reply r;
    r.Fields = fields;
    r.Rows.push_back(row);
    return r;
}

arwire::Reply ChangePassword(Database& db, const Fields& f)
{
    Account a;
    // The password is left unchecked here because the "password" field may hold the trading
    // password; the hash to compare it with is chosen below.
    if (const Failure* bad = CheckAccount(db, f, a, false))
        return Refuse(bad->no, bad->text);
    // Type "2" means the trading password; anything else, a missing type included, means the
    // capital password. The same flag picks the hash to verify and the column to update, so the
    // two cannot drift apart.
    const bool trade = f.value(QStringLiteral("password_type")) == QLatin1String("2");
    if (!VerifyPassword(f.value(QStringLiteral("password")).toUtf8(), trade ? a.tradeHash : a.passwordHash))
        return Refuse(-61, QStringLiteral("原密码错误"));
    const QString next = f.value(QStringLiteral("new_password"));
    // Counts the characters as sent, without trimming. It runs after the old password was
    // verified, so a wrong old password with a short new one gives -61.
    if (next.size() < 6)
        return Refuse(-68, QStringLiteral("新密码长度不足6位"));
    db.prepare(trade ? QStringLiteral("update bo_ar_account set vc_trade_password_hash = ? where vc_fund_account = ?")
                     : QStringLiteral("update bo_ar_account set vc_password_hash = ? where vc_fund_account = ?"))
        .bind(1, QString::fromUtf8(HashPassword(next.toUtf8(), kPasswordIterations)))
        .bind(2, f.value(QStringLiteral("fund_account")))
        .execute();
    return OneRow({QStringLiteral("fund_account")}, {f.value(QStringLiteral("fund_account"))});
}

// 211 (freeze "0", unfreeze "1") and 214 (add "0", subtract "1").
arwire::Reply MoveCash(Database& db, const Fields& f, bool freeze)
{
    Account a;
    if (const Failure* bad = CheckAccount(db, f, a, true))
        return Refuse(bad->no, bad->text);
    const QString account = f.value(QStringLiteral("fund_account"));
    const QString currency = f.value(QStringLiteral("currency_type"));
    const QString kind = f.value(QStringLiteral("operate_type"));
    double amount = 0;
    // Checked before the amount and the currency, because everything below takes a kind other than
    // "0" for "1".
    if (kind != QLatin1String("0") && kind != QLatin1String("1"))
        return Refuse(-54, QStringLiteral("操作类型错误"));
    if (!Amount(f.value(QStringLiteral("occur_balance")), amount))
        return Refuse(-55, QStringLiteral("发生金额错误"));
    double balance = 0, frozen = 0;
    if (!Cash(db, account, currency, balance, frozen))
        return Refuse(-56, QStringLiteral("币种[%1]不存在").arg(currency));
    const bool up = kind == QLatin1String("0");
    if (freeze) {
        // The cash that can still be used is balance less frozen. The 1e-9 absorbs binary
        // rounding: with a balance of 0.3 and 0.1 frozen, the difference is 0.19999999999999998,
        // and a plain comparison would refuse to freeze the remaining 0.2.
        if (up && balance - frozen < amount - 1e-9)
            return Refuse(-120, QStringLiteral("可用资金不足"));
        if (!up && frozen < amount - 1e-9)
            return Refuse(-121, QStringLiteral("冻结资金不足"));
        // A freeze leaves the balance alone and only moves the frozen part. With 10000 and nothing
        // frozen, freezing 2500 gives 10000 and 2500, so 7500 stays free; unfreezing 3000 after
        // that is refused, as 2500 is less than 3000.
        frozen += up ? amount : -amount;
    } else {
        // Adding cash needs no check. Subtracting may take only what is not frozen: of 10000 with
        // 2500 frozen, 7500 can go.
        if (!up && balance - frozen < amount - 1e-9)
            return Refuse(-120, QStringLiteral("可用资金不足"));
        balance += up ? amount : -amount;
    }
    // The new cash and its flow row belong to the one transaction opened in answer(), so neither
    // is committed without the other.
    SetCash(db, account, currency, balance, frozen);
    // c_kind tells freezes ("F") from cash changes ("C"); LookUpFreezes and CancelFreeze select on
    // "F" and so never touch a cash change. Status '1' marks a row in force, and CancelFreeze
    // turns it to '0'. A missing back_date is stored as 0.
    db.prepare(QStringLiteral("insert into bo_ar_flow (vc_fund_account, vc_currency_type, c_kind, c_operate_type, "
                              "en_occur_balance, l_init_date, l_back_date, vc_remark_info, c_status) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, '1')"))
        .bindAll({account, currency, freeze ? QStringLiteral("F") : QStringLiteral("C"), kind, amount, Today(),
                  f.value(QStringLiteral("back_date")).toInt(), f.value(QStringLiteral("remark_info"))})
        .execute();
    // The row id must be read before another insert on this connection, which would replace it.
    // The client gives it back as serial_no to cancel the movement.
    return OneRow({QStringLiteral("serial_no"), QStringLiteral("init_date")},
                  {QString::number(db.lastInsertRowId()), QString::number(Today())});
}

arwire::Reply LookUpFreezes(Database& db, const Fields& f)
{
    Account a;
    if (const Failure* bad = CheckAccount(db, f, a, true))
        return Refuse(bad->no, bad->text);
    // Lists freezes or unfreezes, by operate_type, that are still in force. Both end dates are
    // included, so the same day twice finds that day; cancelled rows are left out by their status.
    Statement s = db.prepare(
        QStringLiteral("select l_serial_no, l_init_date, vc_remark_info, en_occur_balance from bo_ar_flow "
                       "where vc_fund_account = ? and c_kind = 'F' and c_status = '1' and c_operate_type = ? "
                       "and l_init_date between ? and ? order by l_serial_no"));
    s.bindAll({f.value(QStringLiteral("fund_account")), f.value(QStringLiteral("operate_type")),
               f.value(QStringLiteral("begin_date")).toInt(), f.value(QStringLiteral("end_date")).toInt()});
    arwire::Reply r;
    r.Fields = QStringList{QStringLiteral("serial_no"), QStringLiteral("busin_date"), QStringLiteral("remark_info"),
                           QStringLiteral("occur_balance")};
    while (s.step())
        r.Rows.push_back({s.text(0), s.text(1), s.text(2), QString::number(s.real(3), 'f', 2)});
    return r;
}

arwire::Reply CancelFreeze(Database& db, const Fields& f)
{
    Account a;
    if (const Failure* bad = CheckAccount(db, f, a, true))
        return Refuse(bad->no, bad->text);
    const QString account = f.value(QStringLiteral("fund_account"));
    // Serial number, date, type and account must all match a row in force, so a serial number of
    // another account finds nothing.
    Statement s = db.prepare(QStringLiteral(
        "select l_serial_no, vc_currency_type, c_operate_type, en_occur_balance from bo_ar_flow "
        "where vc_fund_account = ? and c_kind = 'F' and c_status = '1' and l_serial_no = ? and l_init_date = ? "
        "and c_operate_type = ?"));
    s.bindAll({account, f.value(QStringLiteral("serial_no")).toLongLong(), f.value(QStringLiteral("busin_date")).toInt(),
               f.value(QStringLiteral("operate_type"))});
    arwire::Reply r;
    r.Fields = QStringList{QStringLiteral("serial_no")};
    // Nothing to cancel is no error: the reply has its field name but no row, and the client tells
    // the cases apart by that. A second cancel of the same freeze ends here, since the first one
    // set the status to '0'.
    if (!s.step())
        return r;
    const qint64 serial = s.integer(0);
    const QString currency = s.text(1);
    const bool wasFreeze = s.text(2) == QLatin1String("0");
    const double amount = s.real(3);
    double balance = 0, frozen = 0;
    if (Cash(db, account, currency, balance, frozen)) {
        // Undoes the movement: a cancelled freeze lowers the frozen cash, a cancelled unfreeze
        // raises it again.
        frozen += wasFreeze ? -amount : amount;
        // Frozen cash is held at zero or above. Freeze 100, unfreeze 100, then cancel the freeze:
        // 0 - 100 is -100, and 0 is stored.
        SetCash(db, account, currency, balance, frozen < 0 ? 0 : frozen);
    }
    db.prepare(QStringLiteral("update bo_ar_flow set c_status = '0' where l_serial_no = ?")).bind(1, serial).execute();
    r.Rows.push_back({QString::number(serial)});
    return r;
}

}  // namespace

// The state behind the public class. The acceptor and link threads keep a pointer to it, so it
// must outlive them; the destructor sees to that through stop().
struct SettlementCashServer::Impl {
    SettlementCashServerOptions o;
    Database& db;
    int listenFd = -1;
    // An eventfd polled next to the listening socket. The acceptor's poll has no timeout, so a
    // write here is what ends its wait.
    int wakeFd = -1;
    quint16 boundPort = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    std::mutex lock;  // guards what follows
    struct LinkThread {
        std::thread thread;
        // Shared by the list entry and the thread's lambda, so that the flag lives as long as
        // either needs it.
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<LinkThread> links;
    std::deque<std::pair<int, Scripted>> scripted;
    std::vector<Served> served;
    // Links whose thread has not finished, counted apart from the list, which also holds ended
    // threads until they are joined.
    int liveLinks = 0;

    Impl(SettlementCashServerOptions options, Database& database) : o(std::move(options)), db(database) { }

    bool takeScript(int function, Scripted& out)
    {
        std::lock_guard g(lock);
        // Takes the oldest entry that fits, not the most exact one. With (0, X) and then (211, Y)
        // queued, the first call of 211 gets X and the second gets Y. A used entry is erased, so
        // it works once.
        for (auto it = scripted.begin(); it != scripted.end(); ++it)
            if (it->first == 0 || it->first == function) {
                out = it->second;
                scripted.erase(it);
                return true;
            }
        return false;
    }

    void note(const arwire::Request& req)
    {
        Served s{req.Function, req.SenderId, req.Fields, req.Values};
        // The copy is masked before it enters the list, so requests() has no clear password to
        // return. The request itself stays as it is, for the handlers still need the password.
        for (qsizetype i = 0; i < s.fields.size(); ++i)
            if (s.fields[i] == QLatin1String("password") || s.fields[i] == QLatin1String("new_password"))
                s.values[i] = QStringLiteral("******");
        std::lock_guard g(lock);
        served.push_back(std::move(s));
    }

    arwire::Reply answer(const arwire::Request& req)
    {
        Fields f;
        // A field sent twice keeps its last value, as insert replaces an earlier one.
        for (qsizetype i = 0; i < req.Fields.size(); ++i)
            f.insert(req.Fields[i], req.Values[i]);
        // Errors thrown by a handler become reply -99. If they left this function, they would end
        // the link's thread function and with it the whole process.
        try {
            Transaction t(db);
            arwire::Reply r;
            switch (req.Function) {
            case 201:
                r = ChangePassword(db, f);
                break;
            case 211:
                r = MoveCash(db, f, true);
                break;
            case 212:
                r = CancelFreeze(db, f);
                break;
            case 213:
                r = LookUpFreezes(db, f);
                break;
            case 214:
                r = MoveCash(db, f, false);
                break;
            default:
                // Returns past the commit below, as a refusal with its number set does.
                return Refuse(-1, QStringLiteral("功能号[%1]不存在").arg(req.Function));
            }
            if (r.ErrorNo == 0)
                t.commit();
            return r;
        } catch (const std::exception& e) {
            return Refuse(-99, QStringLiteral("系统错误:") + QString::fromUtf8(e.what()));
        }
    }

    void serve(int fd, const std::shared_ptr<std::atomic<bool>>& done)
    {
        for (;;) {
            QByteArray body;
            // 0 means that no frame came within the wait, so the loop goes round and looks at the
            // stop flag; a negative result ends the link.
            const int rc = arwire::ReadFrame(fd, body, 200);
            if (stopping)
                break;
            if (rc == 0)
                continue;
            arwire::Request req;
            if (rc < 0 || !arwire::DecodeRequest(body, req))
                break;
            // Recorded before the script is consulted, so a request that gets silence or a
            // scripted error still shows in requests().
            note(req);
            Scripted s;
            const bool scriptedNow = takeScript(req.Function, s);
            // The handler does not run for a silent call, so the database stays as it was, and the
            // link remains open for the next request.
            if (scriptedNow && s.silent)
                continue;
            // A scripted error replaces the handler. A script with only staleFirst set still runs
            // it, so the change is made before either reply is sent.
            arwire::Reply reply = scriptedNow && s.errorNo != 0 ? Refuse(s.errorNo, s.errorMsg) : answer(req);
            reply.SenderId = req.SenderId;
            if (scriptedNow && s.staleFirst) {
                arwire::Reply stale = Refuse(0, QString());
                // Carries the number just below the current one: for request 7 the client first
                // sees 6, then the real 7.
                stale.SenderId = req.SenderId - 1;
                if (!arwire::WriteFrame(fd, arwire::EncodeReply(stale), kIdleMs))
                    break;
            }
            if (!arwire::WriteFrame(fd, arwire::EncodeReply(reply), kIdleMs))
                break;
        }
        ::close(fd);
        // The flag is set while the mutex is held. The acceptor reads it under the same mutex, so
        // once it sees true this thread needs the mutex no more and joining it there cannot
        // deadlock.
        std::lock_guard g(lock);
        --liveLinks;
        *done = true;
    }

    void run()
    {
        pollfd p[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        while (!stopping) {
            if (::poll(p, 2, -1) < 0 && errno != EINTR)
                break;
            if (stopping || (p[1].revents & POLLIN))
                break;
            if (!(p[0].revents & POLLIN))
                continue;
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // Held from the reaping to the push, so the count, the list and the new thread's entry
            // change together. A link that ends at once waits here before it lowers the count.
            std::lock_guard g(lock);
            // Every operation is a link of its own: the ended ones are joined as new ones come.
            for (auto it = links.begin(); it != links.end();) {
                if (*it->done) {
                    it->thread.join();
                    it = links.erase(it);
                } else {
                    ++it;
                }
            }
            // At the limit the new connection is closed without a reply; the links being served
            // are not disturbed.
            if (liveLinks >= o.maxConnections) {
                ::close(fd);
                continue;
            }
            ++liveLinks;
            auto done = std::make_shared<std::atomic<bool>>(false);
            links.push_back({std::thread([this, fd, done] { serve(fd, done); }), done});
        }
    }
};

SettlementCashServer::SettlementCashServer(SettlementCashServerOptions options, Database& db)
    : impl_(std::make_unique<Impl>(std::move(options), db))
{
}

SettlementCashServer::~SettlementCashServer()
{
    stop();
}

void SettlementCashServer::start()
{
    // A second start() while listening does nothing, so a second acceptor never replaces a running
    // one.
    if (impl_->listenFd >= 0)
        return;
    QString why;
    // Fills boundPort with the port in use, which port() then returns; this matters when the
    // options ask for port 0.
    const int fd = ListenOnLoopback(impl_->o.host, impl_->o.port, 32, impl_->boundPort, why);
    if (fd < 0)
        throw KwError(QStringLiteral("资金服务无法监听 %1:%2: %3").arg(impl_->o.host).arg(impl_->o.port).arg(why));
    impl_->listenFd = fd;
    impl_->wakeFd = ::eventfd(0, EFD_CLOEXEC);
    // Must be cleared before the thread starts: after an earlier stop() it is still true, and
    // run() would return at once.
    impl_->stopping = false;
    impl_->acceptor = std::thread([this] { impl_->run(); });
}

void SettlementCashServer::stop()
{
    if (impl_->listenFd < 0)
        return;
    // Set before the wake-up write, so that the acceptor and the links find it true when they next
    // look.
    impl_->stopping = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t w = ::write(impl_->wakeFd, &one, sizeof one);
    // The acceptor goes first: after this join no new link can be added to the list taken below.
    impl_->acceptor.join();
    std::list<Impl::LinkThread> links;
    {
        std::lock_guard g(impl_->lock);
        // Moved out so that the joins run without the mutex. Each link thread locks it on its way
        // out, and joining with it held would wait forever.
        links.swap(impl_->links);
    }
    for (Impl::LinkThread& l : links)
        l.thread.join();
    ::close(impl_->listenFd);
    ::close(impl_->wakeFd);
    // Back to -1, which makes a repeated stop() return early and allows a new start().
    impl_->listenFd = impl_->wakeFd = -1;
}

quint16 SettlementCashServer::port() const
{
    return impl_->boundPort;
}

void SettlementCashServer::script(int function, const Scripted& behaviour)
{
    std::lock_guard g(impl_->lock);
    // Appended at the end, so behaviours for the same function are used up in the order they were
    // scripted.
    impl_->scripted.emplace_back(function, behaviour);
}

void SettlementCashServer::clearScript()
{
    std::lock_guard g(impl_->lock);
    impl_->scripted.clear();
}

std::vector<SettlementCashServer::Served> SettlementCashServer::requests() const
{
    std::lock_guard g(impl_->lock);
    // Returns a copy made under the mutex, since links may add to the list while the caller reads
    // it.
    return impl_->served;
}

void SettlementCashServer::clearRequests()
{
    std::lock_guard g(impl_->lock);
    impl_->served.clear();
}

void SetSettlementAccount(Database& db, const QString& fundAccount, const QString& branch, const QString& password,
                          const QString& tradePassword, double cnyBalance)
{
    // One transaction for the account and its cash rows, so they are committed together.
    Transaction t(db);
    db.prepare(QStringLiteral("insert or replace into bo_ar_account (vc_fund_account, vc_branch_no, vc_password_hash, "
                              "vc_trade_password_hash) values (?, ?, ?, ?)"))
        .bindAll({fundAccount, branch, QString::fromUtf8(HashPassword(password.toUtf8(), kPasswordIterations)),
                  QString::fromUtf8(HashPassword(tradePassword.toUtf8(), kPasswordIterations))})
        .execute();
    // Writes a cash row for each of the three currency codes: "0" gets the given balance, the
    // other two start at 0. Frozen cash is reset to 0 for all three, while rows in bo_ar_flow are
    // left alone.
    for (const char* currency : {"0", "1", "2"})
        db.prepare(QStringLiteral("insert or replace into bo_ar_cash (vc_fund_account, vc_currency_type, en_balance, "
                                  "en_frozen) values (?, ?, ?, 0)"))
            .bindAll({fundAccount, QString::fromLatin1(currency), std::strcmp(currency, "0") == 0 ? cnyBalance : 0.0})
            .execute();
    t.commit();
}
