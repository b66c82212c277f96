/*
 * Decides whether an update list may be acted on, and produces such lists for a release. For
 * reading, ReadSignedUpdateList loads list, signature and key, VerifySignature checks the raw
 * bytes, and ParseUpdateList then turns them into entries whose paths must pass IsSafeUpdatePath.
 * BuildUpdateList writes the same layout under the same path rule, so a name that reading would
 * refuse stops the release instead. Keys and signatures are handled in memory through OpenSSL,
 * whose error queue is emptied after a failure so that a later call does not report it.
 */
#include "updater/updatetrust.h"

#include "framework/data/common/filedigest.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <memory>

namespace updater {

namespace {

// These deleters tie each OpenSSL object to its scope, so the throws below release everything.
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Bio = std::unique_ptr<BIO, BioFree>;
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

QString OpenSslReason()
{
    char buf[256] = {};
    // Takes the earliest queued error, usually the closest to the cause, and drops the rest.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("unknown OpenSSL error");
    ERR_error_string_n(code, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

Bio MemoryBio(const QByteArray& bytes)
{
    // The BIO reads straight from the array without copying it, so bytes must outlive the returned
    // object.
    return Bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

QByteArray BioBytes(BIO* bio)
{
    char* data = nullptr;
    // data points into memory the BIO owns; the QByteArray copies it, so the result stays valid
    // once the BIO is freed.
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(n));
}

bool IsLowerHex(const QString& text, int length)
{
    if (text.size() != length)
        return false;
    // Upper-case digits are refused because TFileReplacement::Replace compares digests as plain
    // strings, where "AB" and "ab" differ.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

QByteArray ReadWholeFile(const QString& path, bool* ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

}  // namespace

QString ListRefusedText()
{
    return QStringLiteral("更新配置文件update.ini校验失败!");
}

QString PathRefusedText(const QString& Path)
{
    return QStringLiteral("非法的更新文件路径:") + Path;
}

TSigningKeys GenerateSigningKeys()
{
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key)
        throw KwError(QStringLiteral("生成签名密钥失败:") + OpenSslReason());
    Bio priv(BIO_new(BIO_s_mem()));
    Bio pub(BIO_new(BIO_s_mem()));
    // No cipher and no passphrase are given, so the private key comes out as unencrypted PEM;
    // protecting it is left to whoever stores it.
    if (!priv || !pub || PEM_write_bio_PrivateKey(priv.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
        PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1)
        throw KwError(QStringLiteral("生成签名密钥失败:") + OpenSslReason());
    return {BioBytes(priv.get()), BioBytes(pub.get())};
}

QByteArray SignBytes(const QByteArray& PrivatePem, const QByteArray& Data)
{
    Bio bio = MemoryBio(PrivatePem);
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        throw KwError(QStringLiteral("签名私钥无效:") + OpenSslReason());
    MdCtx ctx(EVP_MD_CTX_new());
    size_t length = 0;
    // Ed25519 hashes internally, so no digest may be named, and it signs the whole message in one
    // call. The first EVP_DigestSign has no buffer and just reports the length needed; the second
    // one writes the signature.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(Data.constData()),
                       size_t(Data.size())) != 1)
        throw KwError(QStringLiteral("签名失败:") + OpenSslReason());
    QByteArray signature(qsizetype(length), '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(Data.constData()), size_t(Data.size())) != 1)
        throw KwError(QStringLiteral("签名失败:") + OpenSslReason());
    signature.truncate(qsizetype(length));
    return signature;
}

bool VerifySignature(const QByteArray& PublicPem, const QByteArray& Data, const QByteArray& Signature)
{
    Bio bio = MemoryBio(PublicPem);
    Key key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    MdCtx ctx(EVP_MD_CTX_new());
    // The order matters: the tests for a null key and context come before the calls that use them.
    const bool ok = key && EVP_PKEY_get_id(key.get()) == EVP_PKEY_ED25519 && ctx && Signature.size() == 64 &&
                    EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                    EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(Signature.constData()),
                                     size_t(Signature.size()), reinterpret_cast<const unsigned char*>(Data.constData()),
                                     size_t(Data.size())) == 1;
    // A rejected signature leaves entries in OpenSSL's queue, which the next OpenSslReason would
    // otherwise report as its own.
    ERR_clear_error();
    return ok;
}

bool IsSafeUpdatePath(const QString& Name)
{
    if (Name.isEmpty())
        return false;
    // The category test adds the control characters above 0x7f, such as U+0085.
    for (const QChar c : Name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    QString path = Name;
    // Both separators are made one before splitting, so "a\..\b" is caught just like "a/../b".
    path.replace(u'\\', u'/');
    // "C:..." is a drive on the systems the lists were first written for.
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter())
        return false;
    const QStringList parts = path.split(u'/');
    // An empty part covers three cases: a leading slash ("/a" splits into "" and "a"), a doubled
    // one and a trailing one.
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    // Compared after the separators were unified, so a backslash spelling of either file is
    // refused as well.
    return path != QStringView(kPublicKeyFile) && path != QStringView(kSettingsFile);
}

TUpdateList ParseUpdateList(const QByteArray& Bytes)
{
    IniFile ini;
    ini.parse(DecodeConfigText(Bytes));
    TUpdateList list;
    list.Version = ini.readString(QString::fromUtf16(kVersionSection), QString::fromUtf16(kVersionKey));
    const QString md5Section = QString::fromUtf16(kMd5Section);
    const QString shaSection = QString::fromUtf16(kSha256Section);
    // The MD5 section supplies the names, and each must have a well-formed digest under the same
    // name in the SHA-256 section. One bad entry refuses the whole list, so no partial list is
    // returned.
    for (const QString& name : ini.keys(md5Section)) {
        if (!IsSafeUpdatePath(name))
            throw KwError(PathRefusedText(name));
        TUpdateEntry entry;
        entry.Name = name;
        entry.LocalPath = QString(name).replace(u'\\', u'/');
        entry.Md5 = ini.readString(md5Section, name);
        entry.Sha256 = ini.readString(shaSection, name);
        if (!IsLowerHex(entry.Sha256, 64))
            throw KwError(ListRefusedText());
        list.Files.push_back(std::move(entry));
    }
    return list;
}

TUpdateList ReadSignedUpdateList(const QString& ListFile, const QString& SignatureFile, const QString& PublicKeyFile)
{
    bool listOk = false, sigOk = false, keyOk = false;
    // Read once: the bytes verified are the very bytes parsed, so a change on disk in between has
    // no effect.
    const QByteArray bytes = ReadWholeFile(ListFile, &listOk);
    const QByteArray signature = ReadWholeFile(SignatureFile, &sigOk);
    const QByteArray key = ReadWholeFile(PublicKeyFile, &keyOk);
    if (!listOk || !sigOk || !keyOk || !VerifySignature(key, bytes, signature))
        throw KwError(ListRefusedText());
    return ParseUpdateList(bytes);
}

QByteArray BuildUpdateList(const QString& Folder, const QString& Version)
{
    const QDir root(QFileInfo(Folder).absoluteFilePath());
    QStringList names;
    QDirIterator it(root.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = root.relativeFilePath(it.next());
        // Matches at the top of the folder only; a "sub/update.ini" is listed like any other file.
        // The signature cannot be listed because it is made from the finished list.
        if (name == u"update.ini" || name == u"update.ini.sig")
            continue;
        // An "=" would make the "name=digest" line ambiguous, and spaces at either end of a name
        // are easily lost in reading. The release stops here instead of skipping the file, also
        // when the folder holds the public key or the updater's settings.
        if (!IsSafeUpdatePath(name) || name.contains(u'=') || name != name.trimmed())
            throw KwError(PathRefusedText(name));
        names << name;
    }
    // The iterator promises no order; sorting gives the same folder the same bytes, and so the
    // same signature.
    names.sort();
    QString md5 = u'[' + QString::fromUtf16(kMd5Section) + QStringLiteral("]\r\n");
    QString sha = u'[' + QString::fromUtf16(kSha256Section) + QStringLiteral("]\r\n");
    for (const QString& name : names) {
        const QString path = root.filePath(name);
        md5 += name + u'=' + ComputeFileMd5(path) + QStringLiteral("\r\n");
        sha += name + u'=' + ComputeFileSha256(path) + QStringLiteral("\r\n");
    }
    const QString version = u'[' + QString::fromUtf16(kVersionSection) + QStringLiteral("]\r\n") +
                            QString::fromUtf16(kVersionKey) + u'=' + Version + QStringLiteral("\r\n");
    return (md5 + QStringLiteral("\r\n") + sha + QStringLiteral("\r\n") + version).toUtf8();
}

}  // namespace updater
