// The release command: makes the signing key pair, writes a release folder's update list
// with both digest sections and its version, and signs or checks a list.
#include "updater/updatetrust.h"

#include "framework/data/common/kwerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

const char kUsage[] = "usage:\n"
                      "  updsign keygen PRIVATE.pem PUBLIC.pem\n"
                      "      new Ed25519 key pair; the public file ships as config/update-pubkey.pem\n"
                      "  updsign release --key PRIVATE.pem --version VERSION FOLDER\n"
                      "      writes FOLDER/update.ini (every file below FOLDER) and FOLDER/update.ini.sig\n"
                      "  updsign sign --key PRIVATE.pem LIST\n"
                      "      writes LIST.sig for a list edited by hand\n"
                      "  updsign verify --pubkey PUBLIC.pem LIST\n"
                      "      checks LIST against LIST.sig and the paths it names\n";

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw KwError(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + f.errorString());
    return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes, bool secret)
{
    QFile f(path);
    // Tested before opening, since opening with Truncate would already have emptied the old key.
    if (secret && f.exists())
        throw KwError(path + QStringLiteral(" exists; a key is never overwritten"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw KwError(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + f.errorString());
    // The private key is readable by its owner only, before any byte of it is written.
    if (secret)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // flush() brings out a write error, such as a full disk, while it can still be reported;
    // closing in the destructor would hide it. The file is opened without text translation because
    // the signature covers the exact bytes.
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw KwError(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + f.errorString());
}

// The value after Option in Args (removed with it), or empty.
QString TakeOption(QStringList& args, const QString& option)
{
    // The list shrinks as options are taken: "--key k.pem --version 1.2 out" ends as just "out",
    // which the callers check with size() == 1. An option standing last has no value; it stays in
    // the list and the result is empty, so the caller shows the usage text.
    const qsizetype at = args.indexOf(option);
    if (at < 0 || at + 1 >= args.size())
        return {};
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

// Returns 0 on success and throws for everything else. Wrong usage is thrown as well, with the
// usage text as its message.
int Run(QStringList args)
{
    if (args.isEmpty())
        throw KwError(QString::fromLatin1(kUsage));
    const QString command = args.takeFirst();
    // A wrong number of file names makes this test fail and ends at the usage text in the last
    // line.
    if (command == u"keygen" && args.size() == 2) {
        const updater::TSigningKeys keys = updater::GenerateSigningKeys();
        // The private key goes first: if that file exists, the throw leaves the public file
        // untouched, so an existing pair is not split.
        WriteFile(args[0], keys.PrivatePem, true);
        WriteFile(args[1], keys.PublicPem, false);
        return 0;
    }
    if (command == u"release") {
        const QString key = TakeOption(args, QStringLiteral("--key"));
        const QString version = TakeOption(args, QStringLiteral("--version"));
        if (key.isEmpty() || version.isEmpty() || args.size() != 1)
            throw KwError(QString::fromLatin1(kUsage));
        // Loaded before the folder is hashed, so an unreadable key fails quickly. Both output
        // files are written after signing has succeeded; a bad key therefore leaves an earlier
        // list and its signature as they were.
        const QByteArray privatePem = ReadFile(key);
        const QByteArray list = updater::BuildUpdateList(args[0], version);
        const QByteArray signature = updater::SignBytes(privatePem, list);
        WriteFile(args[0] + QStringLiteral("/update.ini"), list, false);
        WriteFile(args[0] + QStringLiteral("/update.ini.sig"), signature, false);
        return 0;
    }
    if (command == u"sign") {
        const QString key = TakeOption(args, QStringLiteral("--key"));
        if (key.isEmpty() || args.size() != 1)
            throw KwError(QString::fromLatin1(kUsage));
        // Held in memory, so the bytes checked by the parser are the same ones that get signed.
        const QByteArray list = ReadFile(args[0]);
        updater::ParseUpdateList(list);  // a list the updater would refuse is never signed
        WriteFile(args[0] + QStringLiteral(".sig"), updater::SignBytes(ReadFile(key), list), false);
        return 0;
    }
    if (command == u"verify") {
        const QString key = TakeOption(args, QStringLiteral("--pubkey"));
        if (key.isEmpty() || args.size() != 1)
            throw KwError(QString::fromLatin1(kUsage));
        // A bad signature or path throws, so the line below is printed only for a list that passed
        // both checks.
        const updater::TUpdateList list = updater::ReadSignedUpdateList(args[0], args[0] + QStringLiteral(".sig"), key);
        std::printf("good signature: version %s, %d files\n", qPrintable(list.Version), int(list.Files.size()));
        return 0;
    }
    throw KwError(QString::fromLatin1(kUsage));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        // mid(1) drops the program's own name. Failures arrive as KwError and become exit code 1
        // with the message on stderr, so a release script can test the result.
        return Run(app.arguments().mid(1));
    } catch (const KwError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
