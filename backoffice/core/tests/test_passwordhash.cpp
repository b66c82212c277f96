// Stored password records.

#include "backoffice/core/passwordhash.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

TEST(PasswordHash, VerifiesOnlyTheRightPassword)
{
    // The second argument is the iteration count. It is written into the record, so
    // VerifyPassword() needs no other setting.
    const QByteArray stored = HashPassword("s3cret", 1000);
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$1000$"));
    EXPECT_FALSE(stored.contains("s3cret"));
    EXPECT_NE(stored, HashPassword("s3cret", 1000));  // salted
    EXPECT_TRUE(VerifyPassword("s3cret", stored));
    // Near misses: empty, one character short, a trailing space, another case. The password is
    // compared exactly, without trimming.
    for (const char* wrong : {"", "s3cre", "s3cret ", "S3CRET"})
        EXPECT_FALSE(VerifyPassword(wrong, stored)) << wrong;
}

TEST(PasswordHash, MalformedRecordsNeverMatch)
{
    const QByteArray good = HashPassword("pw", 10);
    const QList<QByteArray> parts = good.split('$');
    // Apart from the first two, each record spoils one field of a good one or adds a fifth.
    const QByteArray bad[] = {
        "",
        "pw",
        "plain$10$" + parts[2] + "$" + parts[3],
        "pbkdf2-sha256$x$" + parts[2] + "$" + parts[3],
        "pbkdf2-sha256$0$" + parts[2] + "$" + parts[3],
        "pbkdf2-sha256$10$$" + parts[3],
        "pbkdf2-sha256$10$" + parts[2] + "$" + parts[3].left(10),
        good + "$extra",
    };
    // The password is right for the unspoilt record, so each refusal below comes from the damage
    // alone.
    ASSERT_TRUE(VerifyPassword("pw", good));
    for (const QByteArray& b : bad)
        EXPECT_FALSE(VerifyPassword("pw", b)) << b.toStdString();
}

}  // namespace
