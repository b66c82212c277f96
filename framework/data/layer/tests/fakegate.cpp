/*
 * Stands in for the Tuxedo client library. The constructor fills a table with plain functions and
 * installs it through SetTuxedoLibrary(); the destructor takes it out again. These functions get
 * no object pointer and find their counters and script through FakeGate::current, so one gate at a
 * time may live, and it must outlive whatever calls it. The remaining helpers write reply packets
 * and pick parts out of recorded requests.
 */
#include "fakegate.h"

#include "framework/data/layer/ovsxmlparser.h"

#include <cstdlib>
#include <cstring>

FakeGate* FakeGate::current = nullptr;

namespace {

int fakeTpinit(void* block)
{
    FakeGate& g = *FakeGate::current;
    ++g.tpinitCalls;
    if (!block)
        ++g.tpinitNullCalls;
    else
        g.lastBlock = QByteArray(static_cast<const char*>(block), 168);
    // Counted above even when it fails; the number runs down, so later joins succeed again.
    if (g.failTpinit > 0) {
        --g.failTpinit;
        return -1;
    }
    return 0;
}

int fakeTpterm()
{
    ++FakeGate::current->tptermCalls;
    return 0;
}

void fakeTpfree(char* p)
{
    // Pairs with the calloc and realloc below, which make the buffers.
    std::free(p);
}

char* fakeTpalloc(const char*, const char*, long size)
{
    return static_cast<char*>(std::calloc(1, size_t(size)));
}

int fakeTpcall(const char* svc, char* idata, long, char** odata, long* olen, long)
{
    FakeGate& g = *FakeGate::current;
    ++g.tpcallCalls;
    if (g.failTpcall > 0) {
        --g.failTpcall;
        return -1;
    }
    if (std::strcmp(svc, "EXECSQL") != 0)
        return -1;
    // Reads up to the first zero byte; the length argument is ignored.
    const QByteArray request(idata);
    g.requests << request;
    const QByteArray reply = g.answer ? g.answer(request) : ParamsReply(1);
    *odata = static_cast<char*>(std::realloc(*odata, size_t(reply.size() + 1)));
    // Copies the closing zero too, while the reported length leaves it out. The realloc may have
    // moved the buffer, hence the double pointer.
    std::memcpy(*odata, reply.constData(), size_t(reply.size() + 1));
    *olen = long(reply.size());
    return 0;
}

int fakeErrno()
{
    return 6;
}

int fakeAuth()
{
    return FakeGate::current->authLevel;
}

const char* fakeStrerror(int)
{
    return "TPENOENT - no entry";
}

}  // namespace

FakeGate::FakeGate()
{
    current = this;
    calls.tpinit = fakeTpinit;
    calls.tpterm = fakeTpterm;
    calls.tpfree = fakeTpfree;
    calls.tpalloc = fakeTpalloc;
    calls.tpcall = fakeTpcall;
    calls.gettperrno = fakeErrno;
    calls.tpchkauth = fakeAuth;
    calls.tpstrerror = fakeStrerror;
    SetTuxedoLibrary(&calls);
}

FakeGate::~FakeGate()
{
    SetTuxedoLibrary(nullptr);
    current = nullptr;
}

QByteArray Packet(const QByteArray& fields, const QByteArray& rows)
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields +
           "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

QByteArray ParamsReply(int rowCount, const QByteArray& params)
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<PARAMSPKG Version=\"1.0\">\r\n<PARAMS RowCount=\"" +
           QByteArray::number(rowCount) + "\">" + params + "</PARAMS>\r\n</PARAMSPKG>\r\n";
}

// The element belongs to the tree in x and must not be used after x is gone.
static TXMLElement* queryOf(TOvsXMLParser& x, const QByteArray& request)
{
    x.ParseXML(request);
    TXMLElement* root = x.GetDocument()->FindChild("ExecSQLPackage");
    return root ? root->FindChild("Query") : nullptr;
}

QByteArray QueryText(const QByteArray& request)
{
    TOvsXMLParser x;
    TXMLElement* q = queryOf(x, request);
    // The SQL is the first child node, wrapped in line breaks that trimmed() removes.
    return q && q->ChildCount() ? q->Child(0)->Text.trimmed() : QByteArray();
}

QByteArray TransactionCodeOf(const QByteArray& request)
{
    TOvsXMLParser x;
    TXMLElement* q = queryOf(x, request);
    return q ? q->Attributes.Value("TransactionCode") : QByteArray();
}
