/*
 * Carries dataset work to the back office as XML text through the Tuxedo service EXECSQL. The AS_
 * methods of the application server take its lock and find a middleware dataset by provider name;
 * opening that dataset builds a request, sends it with CallQueryGate and loads the reply as rows
 * or output parameters, or raises it as an error. Busy lets rows sent by the client be loaded into
 * the same dataset without a request. TransactionCode and TransactionMode are set by the driver
 * and read on each call, so that a transaction's statements share one Tuxedo join.
 */
#include "framework/data/layer/ovstuxdbs.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/envtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/ovsbase64.h"
#include "framework/data/common/ovsdbutils.h"
#include "framework/data/common/progdir.h"
#include "framework/data/layer/ovsxmlparser.h"
#include "framework/data/middleware/tuxedo.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// ---- the workstation library ----------------------------------------------------------

namespace {

const TuxedoLibrary* injected = nullptr;

TuxedoLibrary& boundLibrary()
{
    static TuxedoLibrary lib;
    return lib;
}

[[noreturn]] void raiseTuxedo(const char* prefix)
{
    // The Tuxedo error number tells of the latest call, so this must run before any clean-up calls
    // such as tpfree or tpterm. Entries that are not bound give 0 and an empty text.
    const TuxedoLibrary& t = TuxedoCalls();
    const int err = t.gettperrno ? t.gettperrno() : 0;
    const char* text = t.tpstrerror ? t.tpstrerror(err) : nullptr;
    throw KwError(QString::fromUtf8(prefix) + QString::number(err) + GbkDecode(text ? text : ""));
}

}  // namespace

void SetTuxedoLibrary(const TuxedoLibrary* calls)
{
    // The pointer is kept, not copied, so the table must outlive its use; null goes back to the
    // bound library.
    injected = calls;
}

const TuxedoLibrary& TuxedoCalls()
{
    return injected ? *injected : boundLibrary();
}

bool LoadTuxedoLibrary()
{
    if (injected)
        return injected->tpinit != nullptr;
    // The calls come from the process's one binding (BindTuxedoClient raises when missing).
    static std::once_flag once;
    const TTuxedoClient* client = nullptr;
    try {
        client = &TuxedoClient();
    } catch (const KwError&) {
        throw KwError(QStringLiteral("找不到文件wtuxwstarn.dll, 请确认是否已经安装Tuxedo客户端!"));
    }
    const TTuxedoClient& c = *client;
    // Fills the shared table once even when several threads arrive together; later callers find it
    // ready.
    std::call_once(once, [&c] {
        TuxedoLibrary& lib = boundLibrary();
        lib.tpinit = c.Entry<decltype(lib.tpinit)>(slot_tpinit);
        lib.tpterm = c.Entry<decltype(lib.tpterm)>(slot_tpterm);
        lib.tpfree = c.Entry<decltype(lib.tpfree)>(slot_tpfree);
        lib.tpalloc = c.Entry<decltype(lib.tpalloc)>(slot_tpalloc);
        lib.tpcall = c.Entry<decltype(lib.tpcall)>(slot_tpcall);
        lib.gettperrno = c.Entry<decltype(lib.gettperrno)>(slot_gettperrno);
        lib.tpchkauth = c.Entry<decltype(lib.tpchkauth)>(slot_tpchkauth);
        lib.tpstrerror = c.Entry<decltype(lib.tpstrerror)>(slot_tpstrerror);
    });
    return boundLibrary().tpinit != nullptr;
}

// ---- the connection ------------------------------------------------------------------

TuxedoDBS::TuxedoDBS() : TuxedoUserPassword(QueryGateSettings().TuxedoUserPassword)
{
    Init();
}

TuxedoDBS::~TuxedoDBS() = default;

QString TuxedoDBS::TuxedoAppPassword() const
{
    return GbkDecode(GetEnvBytes("tuxedo_pass"));
}

void TuxedoDBS::SetHostName(const QString& text)
{
    TCustomOvsDataBase::SetHostName(text);
    // Tuxedo's workstation client reads its address from WSNADDR when it joins. The variable
    // belongs to the process, so the last "//" name set holds for each connection. Other names are
    // stored only.
    if (text.startsWith(QLatin1String("//")))
        qputenv("WSNADDR", text.toLocal8Bit());
}

TuxedoAppServer* TuxedoDBS::AppServer() const
{
    // The cast holds because CreateDriver below makes no other class.
    return static_cast<TuxedoAppServer*>(GetDriver());
}

std::unique_ptr<cds::TCustomRemoteServer> TuxedoDBS::CreateDriver()
{
    return std::make_unique<TuxedoAppServer>(this);
}

int TuxedoInit(TuxedoDBS* connection)
{
    const TuxedoLibrary& t = TuxedoCalls();
    const QByteArray user = GbkEncode(connection->TuxedoUserName);
    const QByteArray client = GbkEncode(connection->TuxedoClientName);
    const QByteArray userPassword = GbkEncode(connection->TuxedoUserPassword);
    const QByteArray appPassword = GetEnvBytes("tuxedo_pass");
    // Lengths count GBK bytes, not characters: 16 Chinese characters are 32 bytes and too long.
    // The limit leaves room for a terminator in the fixed fields. When one text is too long, the
    // join is tried without a block, so without any of these names or passwords.
    if (user.size() > 30 || client.size() > 30 || userPassword.size() > 30 || appPassword.size() > 30)
        return t.tpinit(nullptr);

    // After the desk's login the link speaks for it, as the service links do; before it the
    // user password goes to the authentication server.
    const QByteArray session = LoginSessionJoinData();
    // the fixed block, then room for the data and its terminator
    const long blockSize = kTpinitFixedSize + std::max<long>(32, long(session.size()) + 1);
    // The data part has at least 32 bytes, enough for the longest user password of 30 and its
    // terminator. A session of 100 bytes gets 101.
    char* block = t.tpalloc("TPINIT", nullptr, blockSize);
    if (!block)
        throw KwError(QStringLiteral("内存分配失败"));
    // The copies below bring no terminator of their own; these zeros provide it.
    std::memset(block, 0, blockSize);
    auto* info = reinterpret_cast<TPINIT*>(block);
    // Tuxedo answers 0 for no authentication, 1 for an application password and 2 or more for user
    // authentication. If the call is not bound, the fullest form is filled in.
    const int level = t.tpchkauth ? t.tpchkauth() : 2;
    auto put = [](char* field, const QByteArray& text) { std::memcpy(field, text.constData(), size_t(text.size())); };
    if (level == 0) {
        put(info->usrname, user);
    } else if (level == 1) {
        put(info->passwd, appPassword);
    } else {
        put(info->passwd, appPassword);
        put(info->usrname, user);
        // The block has one data field. The user password uses it only when no login session will,
        // and its length counts the terminator, whereas the session's length does not.
        if (session.isEmpty()) {
            info->datalen = int32_t(userPassword.size() + 1);
            put(info->data, userPassword);
        }
        put(info->cltname, client);
    }
    if (!session.isEmpty()) {
        info->datalen = int32_t(session.size());
        put(info->data, session);
    }
    // Each join gets a context of its own, so several can exist in one process.
    info->flags = int32_t(TPMULTICONTEXTS);

    int result = -1;
    // The first attempt is made at once and up to 19 more follow, 50 ms apart, so a refusal is
    // reported after about 950 ms of waiting plus the calls' own time.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        result = t.tpinit(block);
        if (result >= 0)
            break;
    }
    std::memset(block, 0, blockSize);  // the passwords leave no copy behind
    t.tpfree(block);
    return result;
}

QByteArray CallQueryGate(const QByteArray& request, TuxedoDBS* connection)
{
    QElapsedTimer clock;
    clock.start();
    const TQueryGateSettings& settings = QueryGateSettings();
    QueryGateCallStarted();
    // Decided once for both ends of the call: release() must leave the join exactly when this call
    // made it. Within a transaction the join has to stay, because the transaction hangs on it.
    const bool keepJoined = connection->TransactionMode || qgetenv("TUXEDO_CONNECTION_TYPE") == "1";
    LoadTuxedoLibrary();
    const TuxedoLibrary& t = TuxedoCalls();

    if (!keepJoined) {
        // Leaves whatever join is still there before making a new one.
        t.tpterm();
        if (TuxedoInit(connection) == -1)
            raiseTuxedo("初始化TUXEDO失败:");
    }
    char* send = t.tpalloc("STRING", nullptr, long(request.size() + 1));
    // 8192 is only the starting size: tpcall may enlarge or move the buffer and then changes the
    // pointer. The release lambda captures it by reference and so frees the current one.
    char* reply = t.tpalloc("STRING", nullptr, 8192);
    auto release = [&] {
        if (send)
            t.tpfree(send);
        if (reply)
            t.tpfree(reply);
        if (!keepJoined)
            t.tpterm();
    };
    try {
        // Tested inside the try block, so that a buffer already obtained and the join are given up
        // when the other allocation failed.
        if (!send)
            throw KwError(QStringLiteral("Error allocating Send buffer!"));
        if (!reply)
            throw KwError(QStringLiteral("Error allocating Receive buffer!"));
        std::memcpy(send, request.constData(), size_t(request.size()));
        send[request.size()] = 0;

        // A STRING buffer ends at its first zero byte, so this is the length the service gets to
        // see.
        const qint64 sent = qint64(std::strlen(send));
        QueryGateRequestSent(sent);
        if (settings.WriteSQL)
            WriteQueryGateLog(QStringLiteral("传入字节数:%1(Byte)").arg(sent));

        long length = 0;
        if (t.tpcall("EXECSQL", send, 0, &reply, &length, 0) == -1) {
            // Outside a transaction a failed call is repeated once after a new join. Inside one it
            // is raised at once, as a new join would not belong to the transaction.
            if (connection->TransactionMode)
                raiseTuxedo("调用tpcall失败:");
            if (TuxedoInit(connection) == -1)
                raiseTuxedo("初始化TUXEDO失败:");
            if (t.tpcall("EXECSQL", send, 0, &reply, &length, 0) == -1)
                raiseTuxedo("调用tpcall失败:");
        }

        const double seconds = double(clock.elapsed()) / 1000.0;
        QueryGateTimeTaken(seconds);
        if (settings.WriteSQL)
            WriteQueryGateLog(QStringLiteral("当前执行时间:%1(s)").arg(seconds));

        // Copies the text up to its zero byte; it has to happen before release() frees the buffer.
        const QByteArray answer(reply);
        QueryGateReplyReceived(answer.size());
        if (settings.WriteSQL)
            WriteQueryGateLog(QStringLiteral("传出字节数:%1(Byte)").arg(answer.size()));

        PublishQueryGateStatus();
        release();
        return answer;
    } catch (...) {
        release();
        throw;
    }
}

// ---- request text helpers ------------------------------------------------------------

QString ReplaceParamMarkers(const QString& statement, int count)
{
    // Turns question marks into named markers and leaves quoted ones alone: "A = ? and B = '?' and
    // C = ?" with two parameters becomes "A = :V0 and B = '?' and C = :V1". Question marks beyond
    // count stay as they are.
    QString out;
    out.reserve(statement.size() + count * 4);
    int next = 0;
    QChar quote;
    for (QChar c : statement) {
        // A doubled quote inside a literal closes and reopens it at once, so the state is right
        // again after the pair.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?') && next < count) {
            out += QStringLiteral(":V") + QString::number(next++);
            continue;
        }
        out += c;
    }
    // Fewer markers than parameters is an error naming the first one left over: one marker for
    // three parameters reports 1.
    if (next < count)
        throw KwError(QStringLiteral("No variable for parameter ") + QString::number(next));
    return out;
}

QString StatementTableName(const QString& commandText)
{
    // Characters that can stand in a table name. The opening parenthesis is kept in the first pass
    // only, to recognise a subquery.
    auto keep = [](QChar c, bool withParen) {
        return c.isLetterOrNumber() || c.unicode() >= 128 || c == QLatin1Char('"') || c == QLatin1Char('#') ||
               c == QLatin1Char('$') || c == QLatin1Char('.') || c == QLatin1Char('@') || c == QLatin1Char('_') ||
               (withParen && c == QLatin1Char('('));
    };
    QString s = commandText.toUpper();
    // Line breaks, commas and closing parentheses become blanks, so the search for FROM needs to
    // know one separator only.
    for (QChar& c : s)
        if (!keep(c, true))
            c = QLatin1Char(' ');
    while (true) {
        qsizetype at = s.indexOf(QLatin1String(" FROM "));
        qsizetype len = 6;
        if (at < 0) {
            at = s.indexOf(QLatin1String(" FROM("));
            // One less than the text searched for, so that the scan starts on the parenthesis and
            // the subquery test sees it.
            len = 5;
        }
        if (at < 0)
            return {};
        qsizetype i = at + len;
        while (i < s.size() && s[i] == QLatin1Char(' '))
            ++i;
        if (i < s.size() && s[i] == QLatin1Char('(')) {
            // Goes on inside the subquery: "select * from (select A from HR.EMP e) t" cuts to the
            // inner select and answers HR.EMP. Each cut shortens the text, so the loop ends.
            s = s.mid(i + 1);
            continue;
        }
        const qsizetype start = i;
        while (i < s.size() && keep(s[i], false))
            ++i;
        // Quotes are dropped, so a quoted name and the same name unquoted give one result.
        return s.mid(start, i - start).remove(QLatin1Char('"')).toUpper();
    }
}

static bool isParamBlobRange(cds::TFieldType t)
{
    // Relies on the order of TFieldType. The range also takes in ftFixedChar, ftWideString and
    // ftLargeint, so their values travel in base64 too. Formatting and parsing share this test and
    // must go on agreeing.
    return t >= cds::ftBlob && t <= cds::ftOraClob;
}

QString FormatParamValue(const cds::TParam& param)
{
    if (param.IsNull())
        return {};
    if (cds::IsDateTimeType(param.DataType)) {
        const QDateTime v = param.Value.toDateTime();
        return v.toString(QStringLiteral("yyyyMMdd'T'hh:mm:sszzz"));
    }
    if (isParamBlobRange(param.DataType)) {
        // Byte arrays are encoded as they are, other values as their GBK text.
        const QByteArray bytes = param.Value.typeId() == QMetaType::QByteArray ? param.Value.toByteArray()
                                                                               : GbkEncode(param.AsString());
        return QString::fromLatin1(Base64Encode(bytes));
    }
    return param.AsString();
}

void ParseParamValue(cds::TParam& param, const QByteArray& value)
{
    // Null is written as an empty text, and an empty text changes nothing here: the parameter
    // keeps its value.
    if (value.isEmpty())
        return;
    if (cds::IsDateTimeType(param.DataType)) {
        // Counts positions from 1 and reads past the end as 0, so a text of eight date digits
        // alone gives midnight.
        auto part = [&](int from, int count) {
            int n = 0;
            for (int i = from - 1; i < from - 1 + count && i < value.size(); ++i)
                if (value[i] >= '0' && value[i] <= '9')
                    n = n * 10 + (value[i] - '0');
            return n;
        };
        const QDate date(part(1, 4), part(5, 2), part(7, 2));
        // After the eight digits and the T the hours start at position 10: "T14:07:09250" reads as
        // 14, 7 and 9. The milliseconds are not taken.
        const QTime time(part(10, 2), part(13, 2), part(16, 2));
        if (date.isValid() && time.isValid())
            param.Value = QDateTime(date, time);
        return;
    }
    if (isParamBlobRange(param.DataType)) {
        const QByteArray bytes = Base64Decode(value);
        // Binary types take the decoded bytes. The memo types, and the other types of the range,
        // hold GBK text that is converted to the field type first.
        if (cds::IsBlobType(param.DataType) && param.DataType != cds::ftMemo && param.DataType != cds::ftOraClob &&
            param.DataType != cds::ftFmtMemo) {
            param.Value = bytes;
        } else {
            bool ok = false;
            const QVariant v = cds::ConvertToFieldType(param.DataType, GbkDecode(bytes), &ok);
            if (ok)
                param.Value = v;
        }
        return;
    }
    if (param.DataType == cds::ftUnknown)
        return;
    bool ok = false;
    const QVariant v = cds::ConvertToFieldType(param.DataType, GbkDecode(value), &ok);
    // A text that does not convert leaves the old value in place.
    if (ok)
        param.Value = v;
}

// ---- the middleware dataset ----------------------------------------------------------

TuxedoDataSet::TuxedoDataSet() : provider_(std::make_unique<cds::TDataSetProvider>(this))
{
    // The name is made from the object's address, so no two living datasets share it: an object at
    // 1a2b is called PVX1A2B. FindDataSet looks datasets up by this name.
    provider_->Name = QStringLiteral("PVX%1").arg(quintptr(this), 0, 16).toUpper();
    provider_->Options = cds::poFetchBlobsOnDemand | cds::poAllowCommandText;
}

TuxedoDataSet::~TuxedoDataSet()
{
    // Takes the dataset off the server's list, where a later lookup would otherwise meet a freed
    // object.
    SetAppServer(nullptr);
}

void TuxedoDataSet::SetAppServer(TuxedoAppServer* server)
{
    if (server == appServer_)
        return;
    if (appServer_) {
        auto& list = appServer_->datasets_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    appServer_ = server;
    if (appServer_)
        appServer_->datasets_.push_back(this);
}

void TuxedoDataSet::SetCommandText(const QString& text)
{
    // The rows belong to the old statement, so they go first; the cached table name follows, since
    // it is worked out from the text.
    Close();
    cds::TClientDataSet::SetCommandText(text);
    tableNameComputed_ = false;
    tableName_.clear();
}

QByteArray TuxedoDataSet::BuildGateRequest()
{
    TOvsXMLParser xml;
    TXMLElement* root = xml.AddElement(nullptr, "ExecSQLPackage", nkElement);
    TNameValueList dataParam;
    if (appServer_ && appServer_->Connection())
        for (const QString& line : appServer_->Connection()->Params()) {
            // Cut at the first equals sign: "A=B=C" gives the name A and the value "B=C". A line
            // without one becomes a name with an empty value.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            dataParam.Append(GbkEncode(eq < 0 ? line : line.left(eq)), GbkEncode(eq < 0 ? QString() : line.mid(eq + 1)));
        }
    xml.AddElement(root, "DataParam", nkElement, dataParam);
    TNameValueList query;
    if (FetchBlob)
        query.Append("FetchBlob", "1");
    // 0 outside a transaction and 1 within it; begin, commit and rollback send their own codes
    // while their statement runs.
    query.Append("TransactionCode", QByteArray::number(appServer_ ? appServer_->TransactionCode : 0));
    xml.AddElement(root, "Query", nkElement, query, GbkEncode(CommandText()));
    if (QueryGateSettings().WriteSQL)
        WriteQueryGateLog(QStringLiteral("SQL:") + CommandText());
    for (const cds::TParam& p : Params()) {
        TNameValueList a;
        a.Append("Name", GbkEncode(p.Name));
        a.Append("DataType", QByteArray::number(int(p.DataType)));
        a.Append("ParamType", QByteArray::number(int(p.ParamType)));
        a.Append("Value", GbkEncode(FormatParamValue(p)));
        xml.AddElement(root, "QueryParam", nkElement, a);
    }
    return QByteArray("<?xml version=\"1.0\"  standalone=\"yes\"?>\r\n") + xml.GetXML();
}

QByteArray TuxedoDataSet::ReplyRootName(const QByteArray& reply)
{
    if (!reply.startsWith("<?xml"))
        return {};
    // Starts at 1 to step over the declaration's own bracket. The name found runs up to the next
    // blank.
    const qsizetype lt = reply.indexOf('<', 1);
    if (lt < 0)
        return {};
    qsizetype end = lt + 1;
    while (end < reply.size() && !IsXmlBlank(reply[end]))
        ++end;
    return reply.mid(lt + 1, end - lt - 1);
}

void TuxedoDataSet::InternalOpen()
{
    if (Busy)
        return;  // the application server filled it already
    if (!appServer_ || !appServer_->Connection())
        throw KwError(QStringLiteral("Missing data provider or data packet"));
    // Stays set for the whole exchange, so an open made meanwhile returns at the test above. Each
    // way out has to clear it, or later opens would do nothing.
    Busy = true;
    try {
        const QByteArray request = BuildGateRequest();
        DebugDump(GbkDecode(request));
        const QByteArray reply = CallQueryGate(request, appServer_->Connection());
        DebugDump(GbkDecode(reply));
        const QByteArray root = ReplyRootName(reply);
        if (root == "DATAPACKET") {
            KeyMode = 2;
            keyFieldsComputed_ = false;
            // A packet that does not load is an error, never an empty result.
            LoadFromPacket(cds::ReadDataPacket(reply));
            if (Active()) {
                // The strict key is tried first, made of Required fields only. If it yields names,
                // updates find their row by key alone. Otherwise mode 0 admits optional fields as
                // well, and the cached list is dropped so that it is worked out again.
                if (!PSGetKeyFields().isEmpty()) {
                    provider_->UpdateMode = cds::upWhereKeyOnly;
                    KeyMode = 2;
                } else {
                    KeyMode = 0;
                    keyFieldsComputed_ = false;
                }
            }
        } else if (root == "PARAMSPKG") {
            ReadParamsReply(reply);
        } else {
            ClearData();
            Busy = false;
            // A reply that is neither packet is taken as the error message itself.
            throw KwError(GbkDecode(reply));
        }
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
}

void TuxedoDataSet::ReadParamsReply(const QByteArray& reply)
{
    TOvsXMLParser xml;
    xml.ParseXML(reply);
    TXMLElement* doc = xml.GetDocument();
    TXMLElement* root = nullptr;
    // Text and declarations may stand beside the elements, so the first element is looked for,
    // here and one level below.
    for (int i = 0; doc && i < doc->ChildCount() && !root; ++i)
        if (doc->Child(i)->Kind == nkElement)
            root = doc->Child(i);
    TXMLElement* first = nullptr;
    for (int i = 0; root && i < root->ChildCount() && !first; ++i)
        if (root->Child(i)->Kind == nkElement)
            first = root->Child(i);
    // A reply that states no RowCount counts as one row.
    RowCount = 1;
    if (!first)
        return;
    if (first->Attributes.IndexOfName("RowCount") >= 0)
        RowCount = first->Attributes.Value("RowCount").toInt();
    for (int i = 0; i < first->ChildCount(); ++i) {
        const TXMLElement* item = first->Child(i);
        if (item->Kind != nkElement)
            continue;
        // The entity forms are undone first and the GBK bytes decoded after that. Names without a
        // parameter here are passed over.
        cds::TParam* p = Params().FindParam(GbkDecode(cds::XmlUnescape(item->Attributes.Value("Name"))));
        // Input parameters keep what was sent, even if the reply lists them.
        if (p && (p->ParamType == cds::ptOutput || p->ParamType == cds::ptInputOutput))
            ParseParamValue(*p, cds::XmlUnescape(item->Attributes.Value("Value")));
    }
}

void TuxedoDataSet::PSExecute()
{
    // Open sends the statement, and the dataset must be closed for that. A statement without rows
    // comes back as parameters and RowCount.
    Close();
    Open();
}

int TuxedoDataSet::PSExecuteStatement(const QString& sql, const cds::TParams& params)
{
    auto temp = std::make_unique<TuxedoDataSet>();
    temp->SetAppServer(appServer_);
    try {
        const QString statement = ReplaceParamMarkers(sql, params.Count());
        for (int i = 0; i < params.Count(); ++i) {
            cds::TParam copy = params[i];
            // These names match the markers made above: the first parameter is V0 for ":V0", the
            // second V1. Parameter order therefore has to follow the question marks.
            copy.Name = QStringLiteral("V") + QString::number(i);
            temp->Params().Add(copy);
        }
        temp->SetCommandText(statement);
        temp->PSExecute();
    } catch (const KwError&) {
        throw KwError(QStringLiteral("PSExecuteStatement error"));
    }
    // The count that ReadParamsReply took from the reply.
    return temp->RowCount;
}

bool TuxedoDataSet::IsKeyCandidate(const cds::TFieldDef& f) const
{
    using namespace cds;
    if (f.DataType == ftUnknown || f.DataType == ftCursor || f.DataType == ftADT || f.DataType == ftArray ||
        f.DataType == ftReference || f.DataType == ftDataSet)
        return false;
    if (IsBlobType(f.DataType) || f.Kind != fkData || f.Tag == 1)
        return false;
    // Mode 0 is the loose one; in any other mode a field must be Required to be part of the key.
    if (KeyMode != 0 && !f.Required)
        return false;
    return !(IsStringType(f.DataType) && f.Size > 127);
}

QString TuxedoDataSet::PSGetKeyFields()
{
    if (!keyFieldsComputed_) {
        QStringList names;
        for (const cds::TFieldDef& f : Fields())
            if (IsKeyCandidate(f))
                names << f.Name;
        // Eleven or more candidates count as no key at all. The cached answer holds until
        // InternalOpen loads the next packet.
        keyFields_ = names.size() > 10 ? QString() : names.join(QLatin1Char(';'));
        keyFieldsComputed_ = true;
    }
    return keyFields_;
}

QString TuxedoDataSet::PSGetTableName()
{
    if (!tableNameComputed_) {
        tableName_ = StatementTableName(CommandText());
        tableNameComputed_ = true;
    }
    return tableName_;
}

void TuxedoDataSet::BlobNeeded(int field, QVariant& value)
{
    FetchBlobValue(field, value);
}

void TuxedoDataSet::FetchBlobValue(int field, QVariant& value)
{
    const cds::TFieldDef& blob = Fields()[size_t(field)];
    // For a blob PHOTO in table EMP with key ID the text reads: Select "PHOTO" into :PHOTO from
    // "EMP" where "ID" = :ID. The value comes back as an output parameter, not as a row.
    QStringList lines{QStringLiteral("Select \"%1\" into :%1 from \"%2\" ").arg(blob.Name, PSGetTableName()),
                      QStringLiteral("where")};
    auto temp = std::make_unique<TuxedoDataSet>();
    temp->FetchBlob = true;
    temp->SetAppServer(appServer_);
    // Added before the key parameters, so that index 0 is the blob when its value is read at the
    // end.
    temp->Params().Add({blob.Name, blob.DataType, cds::ptOutput, QVariant()});
    for (size_t i = 0; i < Fields().size(); ++i) {
        const cds::TFieldDef& f = Fields()[i];
        if (!IsKeyCandidate(f))
            continue;
        const QVariant v = Value(int(i));
        // In SQL a comparison with null is never true, so an empty string key needs its own test
        // and gets no parameter.
        if (cds::IsStringType(f.DataType) && v.isNull()) {
            lines << QStringLiteral(" \"%1\" is null and").arg(f.Name);
        } else {
            lines << QStringLiteral(" \"%1\" = :%1 and").arg(f.Name);
            temp->Params().Add({f.Name, f.DataType, cds::ptInput, v});
        }
    }
    // Without a key the row cannot be named; fetching anything would be a guess.
    if (lines.size() == 2)
        return;
    // Takes the four characters of the last " and" away.
    lines.last().chop(4);
    temp->SetCommandText(lines.join(QStringLiteral("\r\n")));
    temp->Open();
    value = temp->Params()[0].Value;
}

// ---- the application server and its driver ------------------------------------------

TBEAOracle::TBEAOracle(TuxedoAppServer* server) : TOvsDataBaseDriver(nullptr, QStringLiteral("Oracle")), server_(server) { }

QString TBEAOracle::DoCreateProvider(const QVariant&, const QString& commandText)
{
    // The server owns the dataset from here on; this pointer stays valid until the provider is
    // destroyed or the server goes.
    TuxedoDataSet* ds = server_->Adopt(std::make_unique<TuxedoDataSet>());
    ds->SetCommandText(commandText);
    return ds->ProviderName();
}

int TBEAOracle::DoDestroyProvider(const QVariant&, const QString& providerName)
{
    // A request already holds this lock when it gets here; the mutex is recursive, so the same
    // thread may take it again.
    std::lock_guard<std::recursive_mutex> guard(server_->Lock());
    TuxedoDataSet* ds = server_->FindDataSet(providerName);
    if (!ds)
        return 0;
    auto& owned = server_->owned_;
    const auto it = std::find_if(owned.begin(), owned.end(), [ds](const auto& p) { return p.get() == ds; });
    if (it != owned.end())
        owned.erase(it);  // its destructor leaves the server's list
    else
        ds->SetAppServer(nullptr);  // registered but not ours to free
    return 1;
}

void TBEAOracle::RunStatement(const QString& text)
{
    auto temp = std::make_unique<TuxedoDataSet>();
    // Through the server the temporary dataset gets the connection and the current
    // TransactionCode, so both must be set before a transaction statement runs.
    temp->SetAppServer(server_);
    temp->SetCommandText(text);
    temp->PSExecute();
}

void TBEAOracle::DoStartTransaction()
{
    TuxedoDBS* connection = server_->Connection();
    LoadTuxedoLibrary();
    if (TuxedoInit(connection) == -1)
        throw KwError(QStringLiteral("初始化TUXEDO失败"));
    // Set after the join and before the statement: from here CallQueryGate keeps this join instead
    // of leaving it and making another.
    connection->TransactionMode = true;
    server_->TransactionCode = kTransactionBegin;
    try {
        RunStatement(QStringLiteral("StartTransaction;"));
    } catch (...) {
        // No transaction began: leave as before it.
        server_->TransactionCode = 0;
        connection->TransactionMode = false;
        TuxedoCalls().tpterm();
        throw;
    }
    // The begin code goes with one request only; the statements that follow carry 1.
    server_->TransactionCode = 1;
}

void TBEAOracle::endTransaction(int code, const QString& statement)
{
    TuxedoDBS* connection = server_->Connection();
    // The closing statement still runs with TransactionMode set, and so on the transaction's own
    // join. A failed rollback ends the transaction here all the same, while a failed commit does
    // not.
    server_->TransactionCode = code;
    try {
        RunStatement(statement);
    } catch (...) {
        // A failed commit leaves the transaction open so that it can still be rolled back.
        if (code == kTransactionCommit) {
            server_->TransactionCode = 1;
            throw;
        }
        server_->TransactionCode = 0;
        connection->TransactionMode = false;
        TuxedoCalls().tpterm();
        throw;
    }
    // The join is left only after the statement went through, and the next call makes its own.
    TuxedoCalls().tpterm();
    server_->TransactionCode = 0;
    connection->TransactionMode = false;
}

void TBEAOracle::DoCommit()
{
    endTransaction(kTransactionCommit, QStringLiteral("Commit;"));
}

void TBEAOracle::DoRollback()
{
    endTransaction(kTransactionRollback, QStringLiteral("Rollback;"));
}

TuxedoAppServer::TuxedoAppServer(TuxedoDBS* connection) : connection_(connection) { }

TuxedoAppServer::~TuxedoAppServer()
{
    // The driver goes first, as it points back to this server. Owned datasets leave datasets_ in
    // their destructors; those that remain belong to others and are only detached, over a copy
    // because SetAppServer shortens the list.
    driver_.reset();
    owned_.clear();
    for (TuxedoDataSet* ds : std::vector<TuxedoDataSet*>(datasets_))
        ds->SetAppServer(nullptr);
}

void TuxedoAppServer::SetConnected(bool on)
{
    if (on) {
        cds::TCustomRemoteServer::SetConnected(true);
        return;
    }
    // Datasets and their providers stay. The next driver request makes a new driver.
    connected_ = false;
    driver_.reset();
}

TuxedoDataSet* TuxedoAppServer::Adopt(std::unique_ptr<TuxedoDataSet> ds)
{
    ds->SetAppServer(this);
    owned_.push_back(std::move(ds));
    return owned_.back().get();
}

TuxedoDataSet* TuxedoAppServer::FindDataSet(const QString& providerName) const
{
    // Searches from the newest dataset back.
    for (auto it = datasets_.rbegin(); it != datasets_.rend(); ++it)
        if ((*it)->ProviderName() == providerName)
            return *it;
    return nullptr;
}

cds::TDataSetProvider* TuxedoAppServer::FindProvider(const QString& name) const
{
    TuxedoDataSet* ds = FindDataSet(name);
    return ds ? &ds->Provider() : nullptr;
}

namespace {

[[noreturn]] void noProvider()
{
    throw KwError(QStringLiteral("未找到对应的数据访问对象！"));
}

// Loads what the client sent as the dataset's data, so that the provider sees its fields
// without asking the back office.
struct BusyLoad {
    TuxedoDataSet* ds;
    BusyLoad(TuxedoDataSet* d, const QByteArray& packet) : ds(d)
    {
        // Set before Close and the load, so that opening the dataset meanwhile sends no request.
        ds->Busy = true;
        ds->Close();
        ds->LoadFromPacket(cds::ReadDataPacket(packet));
    }
    ~BusyLoad()
    {
        // Runs when the provider's work returns or throws. The client's rows are closed, so the
        // next open asks the back office again.
        ds->Busy = false;
        ds->Close();
    }
};

}  // namespace

cds::TApplyResult TuxedoAppServer::AS_ApplyUpdates(const QString& provider, const QByteArray& delta, int maxErrors,
                                                   int* errorCount, QVariant&)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    TuxedoDataSet* ds = FindDataSet(provider);
    // Edits sent to no provider would be lost without a word.
    if (!ds)
        noProvider();
    // Must live until ApplyUpdates has returned, as the provider reads the fields from the loaded
    // rows.
    BusyLoad load(ds, delta);
    return ds->Provider().ApplyUpdates(delta, maxErrors, errorCount);
}

QByteArray TuxedoAppServer::AS_GetRecords(const QString& provider, int count, int* recsOut, int options,
                                          const QString& commandText, cds::TParams& params, QVariant&)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    TuxedoDataSet* ds = FindDataSet(provider);
    if (!ds)
        noProvider();
    return ds->Provider().GetRecords(count, recsOut, options, commandText, params);
}

QVariant TuxedoAppServer::AS_DataRequest(const QString&, const QVariant& data)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Expects three items: kDriverCall as an integer, the function name and its parameter list,
    // such as 13579, "Ping" and a list with one 0. Any other shape gets an empty answer and
    // creates no driver.
    const QVariantList call = data.toList();
    if (data.typeId() != QMetaType::QVariantList || call.size() != 3)
        return {};
    const int tag = call[0].typeId();
    if ((tag != QMetaType::Int && tag != QMetaType::LongLong && tag != QMetaType::UInt) ||
        call[0].toLongLong() != kDriverCall)
        return {};
    const QString function = call[1].toString();
    const QVariantList params = call[2].toList();
    // The first parameter is the text OpenSession joined with semicolons; it is kept here before
    // the driver answers the call.
    if (function == QLatin1String("CreateSession"))
        SplitText(params.value(0).toString(), QLatin1Char(';'), SessionParams);
    if (!driver_)
        driver_ = std::make_unique<TBEAOracle>(this);
    // The request that creates the driver runs its function like every later one.
    QVariant result;
    driver_->CallFunction(function, params, result);
    return result;
}

cds::TParams TuxedoAppServer::AS_GetParams(const QString& provider, QVariant&)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    cds::TDataSetProvider* p = FindProvider(provider);
    // An unknown provider gives an empty list here, where AS_GetRecords raises an error.
    return p ? p->GetParams() : cds::TParams();
}

QByteArray TuxedoAppServer::AS_RowRequest(const QString& provider, const QByteArray& row, int requestType, QVariant&)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    TuxedoDataSet* ds = FindDataSet(provider);
    if (!ds)
        return {};
    // The row sent by the client becomes the dataset's data, so the provider answers for that row.
    BusyLoad load(ds, row);
    return ds->Provider().RowRequest(requestType);
}

void TuxedoAppServer::AS_Execute(const QString& provider, const QString& commandText, cds::TParams& params, QVariant&)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (cds::TDataSetProvider* p = FindProvider(provider))
        p->Execute(commandText, params);
}
