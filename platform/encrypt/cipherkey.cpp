#include "platform/encrypt/cipherkey.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/gbktext.h"

namespace {

constexpr int kKeyBytes = 15;

// Each mask pair differs by 0xFF in every byte, a value no GBK byte takes, so no initial
// key byte can cancel to zero.
const char kMask1[] = "5AC3197EE2048BD6309F6DA1C8247BE5";
const char kMask2[] = "A53CE6811DFB7429CF60925E37DB841A";

}  // namespace

QString CipherSettingsFile()
{
    return ProgramFile(QStringLiteral("config/cipher.ini"));
}

TCipherSettings DefaultCipherSettings()
{
    TCipherSettings s;
    s.Material.Base[0] = "tn7Qw2Lk9Vr4Hx1";
    s.Material.Base[1] = "Pz8Mc3Ya6Ug0Je5";
    s.Material.Base[2] = "Dk4Rs9Wb2Nf7Ct3";
    s.Material.Base[3] = "Xv1Eh6Gq8Lm5Bo0";
    s.Material.Mask1 = QByteArray::fromHex(kMask1);
    s.Material.Mask2 = QByteArray::fromHex(kMask2);
    s.PasswordKey = QStringLiteral("tarnconfig");
    return s;
}

TCipherSettings LoadCipherSettings(const QString& path)
{
    TCipherSettings s = DefaultCipherSettings();
    const IniFile ini(path);
    const QString kb = QStringLiteral("KeyBuilder");
    for (int i = 0; i < 4; ++i) {
        const QString key = QStringLiteral("Base%1").arg(i + 1);
        if (!ini.hasKey(kb, key))
            continue;
        const QByteArray v = GbkEncode(ini.readString(kb, key));
        if (v.size() != kKeyBytes || v.contains('\0'))
            throw KwError(QStringLiteral("密钥设置错误:") + key);
        s.Material.Base[i] = v;
    }
    for (auto [key, mask] :
         {std::pair{QStringLiteral("Mask1"), &s.Material.Mask1}, {QStringLiteral("Mask2"), &s.Material.Mask2}}) {
        if (!ini.hasKey(kb, key))
            continue;
        const QString hex = ini.readString(kb, key).trimmed();
        const QByteArray v = QByteArray::fromHex(hex.toLatin1());
        if (hex.size() != 32 || v.size() != 16 || v.toHex().compare(hex.toLatin1(), Qt::CaseInsensitive) != 0)
            throw KwError(QStringLiteral("密钥设置错误:") + key);
        *mask = v;
    }
    const QString cfg = QStringLiteral("Config");
    if (ini.hasKey(cfg, QStringLiteral("PasswordKey")))
        s.PasswordKey = ini.readString(cfg, QStringLiteral("PasswordKey"));
    if (ini.hasKey(cfg, QStringLiteral("DefaultCertPass")))
        s.DefaultCertPass = ini.readString(cfg, QStringLiteral("DefaultCertPass"));
    return s;
}

int BuildCipherKeyBytes(int keyMode, const QByteArray& initialKey, const TCipherKeyMaterial& material, QByteArray& key)
{
    key.clear();
    if (keyMode < 1 || keyMode > 4)
        return kKeyBadMode;
    if (initialKey.size() > kKeyBytes)
        return kKeyTooLong;
    QByteArray work = material.Base[keyMode - 1].left(kKeyBytes);
    work.resize(kKeyBytes, ' ');
    for (int i = 0; i < initialKey.size(); ++i)
        work[i] = char(initialKey[i] ^ material.Mask1.at(i));
    for (int i = 0; i < kKeyBytes; ++i)
        work[i] = char(work[i] ^ material.Mask2.at(i));
    if (work.contains('\0'))
        return kKeyHoldsZero;
    key = work;
    return kKeyOk;
}
