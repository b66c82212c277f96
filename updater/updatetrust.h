#pragma once
// What makes an update trustworthy: the file list counts only with a valid Ed25519
// signature over its exact bytes, made with the release key whose public half ships with
// the program; every listed path stays inside the program folder and every file is compared
// by SHA-256. The release command `updsign` writes lists with the same routines.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace updater {

// The texts a refused list fails the run with (after "自动更新失败:").
QString ListRefusedText();                     // "更新配置文件update.ini校验失败!"
QString PathRefusedText(const QString& Path);  // "非法的更新文件路径:" + path

// Sections and keys of "update.ini".
inline constexpr char16_t kMd5Section[] = u"文件MD5值";
inline constexpr char16_t kSha256Section[] = u"文件SHA256值";
inline constexpr char16_t kVersionSection[] = u"version";
inline constexpr char16_t kVersionKey[] = u"CurVersion";
// The public release key beside the program, and the updater's own settings: never updated.
inline constexpr char16_t kPublicKeyFile[] = u"config/update-pubkey.pem";
inline constexpr char16_t kSettingsFile[] = u"config/TarnUpdater.ini";

struct TUpdateEntry {
    QString Name;       // as written in the list ("/" or "\" separators): the download name
    QString LocalPath;  // with "/" separators, relative to the program folder
    QString Md5;
    QString Sha256;
};

struct TUpdateList {
    QString Version;
    std::vector<TUpdateEntry> Files;
};

// An Ed25519 key pair as PEM texts (private key PKCS#8, public key SubjectPublicKeyInfo).
struct TSigningKeys {
    QByteArray PrivatePem;
    QByteArray PublicPem;
};
// Raise KwError with OpenSSL's reason.
TSigningKeys GenerateSigningKeys();
// The raw 64-byte signature, the form `openssl pkeyutl -sign -rawin` writes.
QByteArray SignBytes(const QByteArray& PrivatePem, const QByteArray& Data);
// False for any key that is not Ed25519, a malformed key or signature, or a mismatch.
bool VerifySignature(const QByteArray& PublicPem, const QByteArray& Data, const QByteArray& Signature);

// A listed path is relative, without "." or ".." parts, empty parts, a drive or control
// characters, and names neither the public key nor the updater's settings.
bool IsSafeUpdatePath(const QString& Name);

// Parses list bytes whose signature was already checked; raises KwError with the refusal
// texts above for a bad path or a file without a SHA-256 digest (64 lower-case hex digits).
TUpdateList ParseUpdateList(const QByteArray& Bytes);
// Checks ListFile against SignatureFile with the public key in PublicKeyFile before it
// parses it; any missing file or a bad signature raises ListRefusedText().
TUpdateList ReadSignedUpdateList(const QString& ListFile, const QString& SignatureFile, const QString& PublicKeyFile);

// The list of a release folder: every file below Folder (without the list and its
// signature), sorted, in both digest sections, and the version. Raises KwError when a file
// could not be listed safely.
QByteArray BuildUpdateList(const QString& Folder, const QString& Version);

}  // namespace updater
