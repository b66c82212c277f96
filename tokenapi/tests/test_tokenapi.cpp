// The USB-key library against a real PKCS#11 token: softhsm2, directly through a
// forwarding test module (to pull and plug keys and inject answers) and through p11-kit.
#include "tokenapi/tokenapi.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using SlotId = unsigned long;

fs::path ProgramDir()
{
    // The libraries are looked for beside the test program itself, so the directory it is started
    // from doesn't matter.
    return fs::canonical("/proc/self/exe").parent_path();
}

// The library's entry points, looked up by name at run time, so a missing export fails with its
// name instead of breaking the link. Buffers that GetPfx and GetInfo hand out go back through
// Free.
struct Api {
    void* lib = nullptr;
    DestroyPKCSContextFunc Destroy = nullptr;
    GetErrMsgFunc ErrMsg = nullptr;
    GetPfxFileFunc GetPfx = nullptr;
    GetUkeyInfoFunc GetInfo = nullptr;
    LoadPKCSContextFunc Load = nullptr;
    SetUserPinFunc SetPin = nullptr;
    WritePfxFileFunc WritePfx = nullptr;
    WriteUkeyInfoFunc WriteInfo = nullptr;
    FreeUkeyDataFunc Free = nullptr;

    template <typename F>
    void bind(F& f, const char* name)
    {
        f = reinterpret_cast<F>(::dlsym(lib, name));
        // An ASSERT leaves only the function it stands in: after a failed lookup load() still goes
        // on to the next name.
        ASSERT_NE(f, nullptr) << name;
    }
    void load()
    {
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a case. The
        // handle is never closed, since the pointers serve the whole run.
        lib = ::dlopen((ProgramDir() / "libtokenapi.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << ::dlerror();
        bind(Destroy, "DestroyPKCSContext");
        bind(ErrMsg, "GetErrMsg");
        bind(GetPfx, "GetPfxFile");
        bind(GetInfo, "GetUkeyInfo");
        bind(Load, "LoadPKCSContext");
        bind(SetPin, "SetUserPin");
        bind(WritePfx, "WritePfxFile");
        bind(WriteInfo, "WriteUkeyInfo");
        bind(Free, "FreeUkeyData");
    }
    std::string error() const
    {
        // A null text means no error is held; std::string can't be built from null, so a marker
        // stands in for it.
        const char* text = ErrMsg();
        return text ? text : "<none>";
    }
};

// Switches of the forwarding module. The fixture names the same file in TARN_PKCS11_MODULE, and
// dlopen gives one loaded copy per file, so what is set here acts on the module the token library
// talks to.
struct Shim {
    void* lib = nullptr;
    void (*SetHidden)(SlotId, bool) = nullptr;
    void (*SetBlocking)(bool) = nullptr;
    void (*SetPinResult)(unsigned long) = nullptr;
    int (*SetPinCalls)() = nullptr;
    int (*Slots)(SlotId*, int) = nullptr;
    void (*Reset)() = nullptr;

    void load(const fs::path& path)
    {
        lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << ::dlerror();
        SetHidden = reinterpret_cast<decltype(SetHidden)>(::dlsym(lib, "ShimSetHidden"));
        SetBlocking = reinterpret_cast<decltype(SetBlocking)>(::dlsym(lib, "ShimSetBlocking"));
        SetPinResult = reinterpret_cast<decltype(SetPinResult)>(::dlsym(lib, "ShimSetPinResult"));
        SetPinCalls = reinterpret_cast<decltype(SetPinCalls)>(::dlsym(lib, "ShimSetPinCalls"));
        Slots = reinterpret_cast<decltype(Slots)>(::dlsym(lib, "ShimSlots"));
        Reset = reinterpret_cast<decltype(Reset)>(::dlsym(lib, "ShimReset"));
        ASSERT_TRUE(SetHidden && SetBlocking && SetPinResult && SetPinCalls && Slots && Reset);
    }
    std::vector<SlotId> slots() const
    {
        SlotId out[8];
        const int n = Slots(out, 8);
        // A zero or negative count gives an empty list; at most 8 slots are asked for.
        return n > 0 ? std::vector<SlotId>(out, out + n) : std::vector<SlotId>();
    }
};

// Every notice the library reports, in order.
std::mutex g_noticeMutex;
// Guarded by g_noticeMutex, because notices can arrive while the test thread is polling the list.
std::vector<int> g_notices;
void RecordNotice(int32_t event)
{
    std::lock_guard lock(g_noticeMutex);
    g_notices.push_back(event);
}
std::vector<int> Notices()
{
    // The copy is made under the lock, so the caller can compare or print it while more notices
    // come in.
    std::lock_guard lock(g_noticeMutex);
    return g_notices;
}
void ClearNotices()
{
    std::lock_guard lock(g_noticeMutex);
    g_notices.clear();
}
// True once at least count notices are there, counted from the last ClearNotices; a surplus one
// doesn't fail here, so callers compare the whole list afterwards. It gives up after 15 seconds.
bool WaitForNotices(size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Notices().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

constexpr const char kPin[] = "123456";
constexpr const char kSoPin[] = "12345678";

// A temporary softhsm2 with fresh tokens, one module for the whole run.
class TokenTest : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, PinChange and Watch included; loading again
    // only returns the libraries already open. The variables are set before the library is opened,
    // so they are in place whenever it reads them.
    static void SetUpTestSuite()
    {
        setenv("TARN_TOKEN_POLL_MS", "40", 1);
        shimPath_ = ProgramDir() / "libtokenshim.so";
        setenv("TARN_PKCS11_MODULE", shimPath_.c_str(), 1);
        api_.load();
        shim_.load(shimPath_);
    }

    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tokenapi-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "tokens");
        std::ofstream(dir_ / "softhsm2.conf") << "directories.tokendir = " << (dir_ / "tokens").string()
                                              << "\nobjectstore.backend = file\nlog.level = ERROR\n";
        // Must be set before InitToken: softhsm2-util runs as a child process and inherits it,
        // which puts its tokens in the same folder the module in this process reads.
        setenv("SOFTHSM2_CONF", (dir_ / "softhsm2.conf").c_str(), 1);
        shim_.Reset();
        ClearNotices();
    }

    void TearDown() override
    {
        // The context goes before the folder, so token files aren't removed under an open module.
        // The result is ignored, because a case may have loaded no context or already destroyed
        // it.
        api_.Destroy();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void InitToken(const std::string& label)
    {
        // --free takes a slot without a token, so each call adds another key. The label stands in
        // single quotes for the shell and must not contain one itself.
        const std::string cmd = "softhsm2-util --init-token --free --label '" + label + "' --pin " + kPin + " --so-pin " +
                                kSoPin + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }

    std::string ReadInfo(const char* label, int32_t* code = nullptr)
    {
        // Both start values matter when the call fails: the length is used only if a buffer came
        // back, and "<no data>" keeps a failed read apart from an item that is stored empty.
        // Callers that need the reason pass code.
        char* data = nullptr;
        int32_t length = -1;
        const int32_t rc = api_.GetInfo(label, &data, &length);
        if (code)
            *code = rc;
        std::string out = data ? std::string(data, static_cast<size_t>(length)) : std::string("<no data>");
        api_.Free(data);
        return out;
    }

    static fs::path shimPath_;
    static Api api_;
    static Shim shim_;
    fs::path dir_;
};
fs::path TokenTest::shimPath_;
Api TokenTest::api_;
Shim TokenTest::shim_;

TEST_F(TokenTest, InformationItemsRoundTripAndReplace)
{
    InitToken("key-a");
    ASSERT_EQ(api_.Load(nullptr), 1);

    // Operator text as the shell writes it: GBK bytes, kept byte for byte.
    const std::string info = "00010002-\xd5\xc5\xce\xb0";
    ASSERT_EQ(api_.WriteInfo("OpetatorInfo", info.c_str()), 0) << api_.error();
    // A successful call leaves no error text behind.
    EXPECT_EQ(api_.ErrMsg(), nullptr);
    EXPECT_EQ(ReadInfo("OpetatorInfo"), info);

    // Writing the label again replaces the item: the read gives the new text, never the old.
    ASSERT_EQ(api_.WriteInfo("OpetatorInfo", "00010003-x"), 0);
    EXPECT_EQ(ReadInfo("OpetatorInfo"), "00010003-x");

    // A label longer than any fixed buffer works whole.
    const std::string longLabel(300, 'L');
    ASSERT_EQ(api_.WriteInfo(longLabel.c_str(), "v"), 0);
    EXPECT_EQ(ReadInfo(longLabel.c_str()), "v");

    int32_t code = 0;
    EXPECT_EQ(ReadInfo("NoSuchLabel", &code), "<no data>");
    EXPECT_EQ(code, TOKEN_NO_OBJECT);
    // The text starts with the result code in parentheses, followed by a GBK message.
    EXPECT_EQ(api_.error(), "(-35)UKEY\xd6\xd0\xc3\xbb\xd3\xd0\xc8\xce\xba\xce\xb6\xd4\xcf\xf3!");
}

TEST_F(TokenTest, WithoutContextOrKey)
{
    // Two ways of having no key give one code: first no context is loaded, then a context is
    // loaded while the token folder is empty, as this case never calls InitToken.
    int32_t code = 0;
    ReadInfo("OpetatorInfo", &code);
    EXPECT_EQ(code, TOKEN_NO_KEY);
    EXPECT_EQ(api_.WriteInfo("OpetatorInfo", "x"), TOKEN_NO_KEY);
    EXPECT_EQ(api_.error().substr(0, 4), "(-2)");
    EXPECT_EQ(api_.error().back(), '\n');

    // A module with no key at all.
    ASSERT_EQ(api_.Load(nullptr), 1);
    ReadInfo("OpetatorInfo", &code);
    EXPECT_EQ(code, TOKEN_NO_KEY);
    // Destroy answers 1 when it had a context to drop and 0 when there was none, so a second call
    // does no harm.
    EXPECT_EQ(api_.Destroy(), 1);
    EXPECT_EQ(api_.Destroy(), 0);
}

// A PKCS#12 file made here: key, self-signed certificate, password.
fs::path MakePfx(const fs::path& dir, const char* password)
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("operator 2"), -1, -1, 0);
    // The subject is also the issuer and the same key signs, which makes the certificate
    // self-signed. Signing comes last, because the signature covers the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    // The zeros leave the algorithms, iteration counts and key type to OpenSSL's defaults.
    PKCS12* p12 = PKCS12_create(password, "tarn", key, cert, nullptr, 0, 0, 0, 0, 0);
    const fs::path path = dir / "operator.pfx";
    FILE* f = std::fopen(path.c_str(), "wb");
    i2d_PKCS12_fp(f, p12);
    // Closed before the path is returned: callers hand the file to the library and compare its
    // size, so no bytes may still be in the stream's buffer.
    std::fclose(f);
    PKCS12_free(p12);
    X509_free(cert);
    EVP_PKEY_free(key);
    return path;
}

TEST_F(TokenTest, CertificateWithItsPassword)
{
    InitToken("key-a");
    const fs::path pfx = MakePfx(dir_, "cert-secret");

    // Without a loaded context the call brings its own and leaves none behind.
    ASSERT_EQ(api_.WritePfx(kPin, "OperatorCert", pfx.c_str(), "cert-secret"), 0) << api_.error();
    ASSERT_EQ(api_.Load(nullptr), 1);
    // Rewriting replaces the pair.
    ASSERT_EQ(api_.WritePfx(kPin, "OperatorCert", pfx.c_str(), "cert-secret"), 0) << api_.error();

    char* cert = nullptr;
    char* password = nullptr;
    int32_t certLength = 0;
    int32_t passwordLength = 0;
    // Two separate buffers come back, each with its own length and each to be freed. The
    // certificate's length must equal the file's size, as the file is stored whole.
    ASSERT_EQ(api_.GetPfx(kPin, "OperatorCert", &cert, &certLength, &password, &passwordLength), 0) << api_.error();
    ASSERT_EQ(static_cast<uintmax_t>(certLength), fs::file_size(pfx));
    const std::string pass(password, static_cast<size_t>(passwordLength));
    EXPECT_EQ(pass, "cert-secret");

    // d2i_PKCS12 moves the pointer it is given past what it read, so it gets a copy and cert still
    // points at the start for Free.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(cert);
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, certLength);
    ASSERT_NE(p12, nullptr);
    EVP_PKEY* key = nullptr;
    X509* x509 = nullptr;
    // Opening the file with the password read from the key shows that the two belong together.
    EXPECT_EQ(PKCS12_parse(p12, pass.c_str(), &key, &x509, nullptr), 1);
    EXPECT_NE(key, nullptr);
    EXPECT_NE(x509, nullptr);
    EVP_PKEY_free(key);
    X509_free(x509);
    PKCS12_free(p12);
    api_.Free(cert);
    api_.Free(password);

    // The private objects are out of reach without the PIN.
    int32_t code = 0;
    ReadInfo("OperatorCert", &code);
    EXPECT_EQ(code, TOKEN_NO_OBJECT);

    // The old pointers are already freed; cleared here, a null after the failed login shows that
    // the call handed out nothing.
    cert = password = nullptr;
    EXPECT_EQ(api_.GetPfx("000000", "OperatorCert", &cert, &certLength, &password, &passwordLength), TOKEN_LOGIN_FAILED);
    EXPECT_EQ(cert, nullptr);
    EXPECT_EQ(api_.WritePfx("000000", "OperatorCert", pfx.c_str(), "x"), TOKEN_LOGIN_FAILED);

    // The right PIN with a file that doesn't exist: the code tells this from a failed login, and
    // the text names the path in parentheses.
    const std::string missing = (dir_ / "missing.pfx").string();
    EXPECT_EQ(api_.WritePfx(kPin, "OperatorCert", missing.c_str(), "x"), TOKEN_FILE_FAILED);
    EXPECT_NE(api_.error().find("(" + missing + ")"), std::string::npos) << api_.error();
    EXPECT_EQ(api_.error().substr(0, 4), "(-4)");
}

// One outcome of a PIN change. A non-zero injected value is the answer the module is made to give,
// and the library must pass it on unchanged, so code repeats it in those rows.
struct PinCase {
    const char* name;
    unsigned long injected;  // 0: softhsm2 answers itself
    const char* newPin;
    int32_t code;
    const char* textTail;  // the GBK text after "修改UKEY密码失败，"
};

class PinChange : public TokenTest, public ::testing::WithParamInterface<PinCase> { };

TEST_P(PinChange, ResultAndText)
{
    InitToken("key-a");
    const PinCase& c = GetParam();
    shim_.SetPinResult(c.injected);
    // No context is loaded, so the call has to reach the key by itself. The lengths are passed
    // apart from the texts: kPin has 6 characters.
    const int32_t rc = api_.SetPin(kPin, 6, c.newPin, static_cast<int32_t>(std::strlen(c.newPin)));
    EXPECT_EQ(rc, c.code) << api_.error();
    if (c.code == 0) {
        EXPECT_EQ(api_.ErrMsg(), nullptr);
    } else {
        // The expected text is put together from the code, fixed words, the row's tail and a fixed
        // end. The code is written in decimal, so the row with 0x30 expects (48).
        const std::string prefix = "(" + std::to_string(c.code) +
                                   ")\xd0\xde\xb8\xc4UKEY\xc3\xdc\xc2\xeb\xca\xa7\xb0\xdc\xa3\xac";
        EXPECT_EQ(api_.error(), prefix + c.textTail + "\xa3\xa1\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Token, PinChange,
    ::testing::Values(PinCase{"Changed", 0, "654321", 0, ""},
                      PinCase{"TooShortForSofthsm", 0, "12", 162, "\xc3\xdc\xc2\xeb\xcc\xab\xb6\xcc"},
                      PinCase{"OldPinIncorrect", 160, "654321", 160, "\xd4\xad\xc3\xdc\xc2\xeb\xb2\xbb\xd5\xfd\xc8\xb7"},
                      PinCase{"NewPinInvalid", 161, "654321", 161,
                              "\xd0\xc2\xc3\xdc\xc2\xeb\xb2\xbb\xb7\xfb\xba\xcf\xb9\xe6\xd4\xf2"},
                      PinCase{"DeviceError", 0x30, "654321", 0x30, "\xce\xb4\xd6\xaa\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2"}),
    [](const ::testing::TestParamInfo<PinCase>& info) { return std::string(info.param.name); });

TEST_F(TokenTest, PinChangeChecksTheOldPinFirstAndKeepsTheCallersWatch)
{
    InitToken("key-a");
    ASSERT_EQ(api_.Load(RecordNotice), 1);
    EXPECT_EQ(api_.SetPin("999999", 6, "654321", 6), TOKEN_LOGIN_FAILED);
    // The wrong old PIN is refused at login, so no PIN change ever reached the module.
    EXPECT_EQ(shim_.SetPinCalls(), 0);

    ASSERT_EQ(api_.SetPin(kPin, 6, "654321", 6), 0) << api_.error();
    // The new PIN opens the key.
    const fs::path pfx = MakePfx(dir_, "p");
    EXPECT_EQ(api_.WritePfx("654321", "C", pfx.c_str(), "p"), 0) << api_.error();

    // The shell's context survived both calls: pulling the key is still reported.
    const std::vector<SlotId> slots = shim_.slots();
    ASSERT_EQ(slots.size(), 1u);
    shim_.SetHidden(slots[0], true);
    ASSERT_TRUE(WaitForNotices(1));
    EXPECT_EQ(Notices(), std::vector<int>({2}));
}

class Watch : public TokenTest, public ::testing::WithParamInterface<bool> { };

// Two keys: the first event's slot is watched and the other key's events are ignored until
// the watched one is pulled; the same notices whether the module waits or is polled.
TEST_P(Watch, PullAndPlugTwoKeys)
{
    InitToken("key-a");
    InitToken("key-b");
    // Chosen before Load, which is given the callback and starts the watch.
    shim_.SetBlocking(GetParam());
    ASSERT_EQ(api_.Load(RecordNotice), 1);
    const std::vector<SlotId> slots = shim_.slots();
    ASSERT_EQ(slots.size(), 2u);
    const SlotId a = slots[0];
    const SlotId b = slots[1];
    // Each change is seen before the next one is made, so the order of notices is the
    // order of changes even on a loaded machine.
    size_t expected = 0;
    // Makes one change and waits for its effect. expected is the running total, since
    // WaitForNotices counts from the start of the case. An ignored change gives nothing to wait
    // for, so the step sleeps 200 ms, five polls at the 40 ms set for the suite.
    auto step = [&](SlotId slot, bool hidden, bool notice) {
        shim_.SetHidden(slot, hidden);
        if (notice)
            ASSERT_TRUE(WaitForNotices(++expected)) << ::testing::PrintToString(Notices());
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };

    step(a, true, true);    // nothing watched: a becomes watched; no key found at a -> 2, watch freed
    step(b, true, true);    // b watched now; nothing left -> 2
    step(a, false, true);   // a plugged: watched, first key -> 1
    step(b, false, false);  // other key: ignored
    step(b, true, false);   // ignored
    step(a, true, true);    // watched key pulled -> 2
    // Time for a surplus notice to show itself: the waits above are content with more than they
    // asked for. Six steps must give exactly four notices.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Notices(), std::vector<int>({2, 2, 1, 2}));

    const auto start = std::chrono::steady_clock::now();
    // Destroy must end the watch promptly in both modes, also when the module is blocked waiting
    // for a slot event.
    EXPECT_EQ(api_.Destroy(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
}

INSTANTIATE_TEST_SUITE_P(Token, Watch, ::testing::Values(false, true), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "BlockingWait" : "Polled");
});

// The stations' own modules, reached through p11-kit's proxy.
TEST_F(TokenTest, ThroughTheP11KitProxy)
{
    InitToken("key-a");
    char home[] = "/tmp/tokenapi-home-XXXXXX";
    ASSERT_NE(::mkdtemp(home), nullptr);
    // p11-kit reads a user's module files from this folder under HOME, so a temporary HOME
    // registers softhsm2 without touching the real settings. SOFTHSM2_CONF still points at this
    // case's tokens.
    fs::create_directories(fs::path(home) / ".config/pkcs11/modules");
    std::ofstream(fs::path(home) / ".config/pkcs11/modules/softhsm2.module") << "module: /usr/lib/softhsm/libsofthsm2.so\n";
    // Copied into a string, because the pointer from getenv may not survive the setenv below.
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home, 1);
    unsetenv("TARN_PKCS11_MODULE");

    // EXPECT and not ASSERT from here on: a failure must not skip the lines that put the
    // environment back.
    EXPECT_EQ(api_.Load(nullptr), 1);
    EXPECT_EQ(api_.WriteInfo("OpetatorInfo", "00010004-lina"), 0) << api_.error();
    EXPECT_EQ(ReadInfo("OpetatorInfo"), "00010004-lina");
    // Dropped here and not left to TearDown, so the proxy is done before HOME changes back and its
    // folder goes.
    api_.Destroy();

    // SetUpTestSuite sets this only once per suite, so a later case in the suite would otherwise
    // run without the forwarding module.
    setenv("TARN_PKCS11_MODULE", shimPath_.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
    std::error_code ec;
    fs::remove_all(home, ec);
}

}  // namespace
