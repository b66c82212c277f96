#include "testing/backoffice_fixture.h"
#include "backoffice/services/services.h"

#include "backoffice/core/servicekit.h"

#include "framework/data/query/kwdataset.h"
#include "testing/fakequerygate.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testing_support {

BackOfficeFixture::BackOfficeFixture() : BackOfficeFixture(Options{}) { }

BackOfficeFixture::BackOfficeFixture(const Options& options)
{
    BackOfficeOptions o;
    o.listenHost = QStringLiteral("127.0.0.1");
    o.listenPort = 0;
    o.databasePath = options.databaseFile.isEmpty() ? QStringLiteral(":memory:") : options.databaseFile;
    o.seed = options.seed;
    o.echoJournal = options.echoJournal;
    o.blockTimeMs = options.blockTimeMs;
    o.workerThreads = options.workerThreads;
    o.replyPieceBytes = options.replyPieceBytes;
    o.adminListen = options.adminListen;
    o.clock = options.clock;
    o.parts = ServiceParts();
    office_ = std::make_unique<BackOffice>(o);
    office_->start();
    // Few iterations keep joins quick in tests; the hashing path is the same.
    office_->setUserPassword(QString::fromLatin1(kUser), QString::fromLatin1(kPassword), 1000);
    const QByteArray values[3] = {office_->address().toUtf8(), kUser, kPassword};
    const char* names[3] = {"WSNADDR", "TUXEDO_NAME", "TUXEDO_PASS"};
    for (int i = 0; i < 3; ++i) {
        const char* old = std::getenv(names[i]);
        saved_[i] = {names[i], old ? QByteArray(old) : QByteArray(), old != nullptr};
        ::setenv(names[i], values[i].constData(), 1);
    }
}

BackOfficeFixture::~BackOfficeFixture()
{
    office_->stop();
    for (const SavedVar& v : saved_) {
        if (v.had)
            ::setenv(v.name.constData(), v.value.constData(), 1);
        else
            ::unsetenv(v.name.constData());
    }
}

const AtmiApi& Atmi()
{
    static const AtmiApi api = [] {
        QString error;
        void* h = OpenSharedLibrary(QStringLiteral("wtuxwstarn.dll"), &error);
        if (!h)
            throw std::runtime_error(error.toStdString());
        auto need = [h](const char* name) {
            void* p = FindExport(h, name);
            if (!p)
                throw std::runtime_error(std::string("libwtuxwstarn.so lacks ") + name);
            return p;
        };
        AtmiApi a{};
#define TARN_BIND(n) a.n = reinterpret_cast<PFN_##n>(need(#n))
        TARN_BIND(tpinit);
        TARN_BIND(tpterm);
        TARN_BIND(tpsetcontxt);
        TARN_BIND(tpgetctxt);
        TARN_BIND(tpsblktime);
        TARN_BIND(tpalloc);
        TARN_BIND(tprealloc);
        TARN_BIND(tpfree);
        TARN_BIND(tpcall);
        TARN_BIND(tpcallex);
        TARN_BIND(tpacall);
        TARN_BIND(tpgetrply);
        TARN_BIND(gettperrno);
        TARN_BIND(gettpurcode);
        TARN_BIND(tpstrerror);
        TARN_BIND(tuxgetenv);
        TARN_BIND(tuxputenv);
        TARN_BIND(regpushclient);
        TARN_BIND(unregpushclient);
        TARN_BIND(subscribe);
        TARN_BIND(unsubscribe);
        TARN_BIND(pushmsg);
        TARN_BIND(getconnectstate);
#undef TARN_BIND
        return a;
    }();
    return api;
}

void BackOfficeFixture::logIn(qint64 operatorNo, const QString& sessionId)
{
    Database& db = office_->database();
    const QString digest = servicekit::SessionDigest(sessionId);
    db.prepare(QStringLiteral("delete from main.tuserstate where vc_session_id = ?")).bind(1, digest).execute();
    const qint64 loginId = servicekit::NextSerial(db, "seqloginid");
    // As the login service keeps it: made by this fixture's workstation user on loopback.
    db.prepare(QStringLiteral("insert into main.tuserstate (l_operator_no, l_login_id, c_state, vc_session_id, "
                              "vc_link_user, vc_link_address) values (?, ?, '1', ?, ?, '127.0.0.1')"))
        .bindAll({operatorNo, QString::number(loginId), digest, QString::fromLatin1(kUser)})
        .execute();
    office_->bindOperator(QString::fromLatin1(kUser), operatorNo);
}

QByteArray PackedRecord(const TInterfaceRecord& row)
{
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&row, &p, 4);
    PackObjectValues(&row, &p);
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

int BackOfficeFixture::exec(const QString& sql)
{
    Database& db = office_->database();
    const auto lock = db.lock();
    db.exec(sql);
    return db.changes();
}

ServiceRequest RequestAs(qint64 operatorNo, const QString& service, const QByteArray& data, const QByteArray& type)
{
    ServiceRequest r;
    r.service = service;
    r.bufferType = type;
    r.data = data;
    r.caller.session = std::make_shared<ConnectionSession>();
    r.caller.session->setValue(QString::fromLatin1(ConnectionSession::kOperator), operatorNo);
    return r;
}

QByteArray GateRequest(const char* sql, int execType)
{
    return GbkEncode(QStringLiteral("<?xml version=\"1.0\"  standalone=\"yes\"?><ExecSQLPackage>"
                                    "<DataParam DataBase=\"\" UserName=\"\" Password=\"\"/><Query TransactionCode=\"0\">") +
                     QString::fromUtf8(sql) +
                     QStringLiteral("</Query><ExecType>%1</ExecType></ExecSQLPackage>").arg(execType));
}

int AtmiJoin(const char* user, const char* password, long flags)
{
    const AtmiApi& a = Atmi();
    auto* block = reinterpret_cast<TPINIT*>(a.tpalloc("TPINIT", nullptr, 256));
    if (!block)
        return -1;
    std::strncpy(block->usrname, user, sizeof block->usrname - 1);
    std::strncpy(block->passwd, password, sizeof block->passwd - 1);
    block->flags = static_cast<int32_t>(flags);
    const int rc = a.tpinit(block);
    a.tpfree(reinterpret_cast<char*>(block));
    return rc;
}

void JoinedBackOfficeTest::SetUp()
{
    session_ = qgetenv("vc_session_id");
    qunsetenv("vc_session_id");
    ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
}

void JoinedBackOfficeTest::BindAs(qint64 operatorNo)
{
    bo_.office().bindOperator(QString::fromLatin1(BackOfficeFixture::kUser), operatorNo);
}

int JoinedBackOfficeTest::Exec(const QString& sql)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(sql);
    return q.ExecSQL();
}

void JoinedBackOfficeTest::TearDown()
{
    Atmi().tpterm();
    if (!session_.isNull())
        qputenv("vc_session_id", session_);
}

orders::TFUTURE_ENTRUST LinaFuturesOrder(const char* direction, int amount, double price)
{
    orders::TFUTURE_ENTRUST e;
    e.l_fund_id = 3;
    e.l_asset_id = 31;
    e.l_basecombi_id = 311;
    e.c_invest_type = QStringLiteral("a");
    e.c_market_no = QStringLiteral("7");
    e.vc_stockholder_id = QStringLiteral("F880100003");
    e.vc_report_seat = QStringLiteral("0018");
    e.vc_report_code = QStringLiteral("IF2701");
    e.vc_inter_code = QStringLiteral("IF2701ZJ");
    e.c_entrust_direction = QString::fromLatin1(direction);
    e.c_price_type = QStringLiteral("2");
    e.c_launch_flag = QStringLiteral("F");
    e.l_operator_no = 3;
    e.judgerisk = 1;
    e.en_entrust_price = price;
    e.l_entrust_amount = amount;
    e.c_close_type = QStringLiteral("0");
    return e;
}

QByteArray ForwardedGateReply(const FakeQueryGate::Call& Request)
{
    const AtmiApi& a = Atmi();
    const QByteArray doc = GbkEncode(Request.document), service = Request.service.toLatin1();
    char* in = a.tpalloc("STRING", nullptr, long(doc.size() + 1));
    std::memcpy(in, doc.constData(), size_t(doc.size()) + 1);
    char* out = a.tpalloc("STRING", nullptr, 1024);
    long len = 0;
    const int rc = a.tpcall(service.constData(), in, 0, &out, &len, 0);
    const QByteArray reply = out && len > 0 ? QByteArray(out, len) : QByteArray();
    a.tpfree(in);
    a.tpfree(out);
    if (rc != 0)
        throw std::runtime_error("the back office refused the forwarded request: " + reply.toStdString());
    return reply;
}

}  // namespace testing_support
