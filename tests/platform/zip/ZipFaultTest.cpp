#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "ZipTestUtil.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"
#include "support/TempHome.h"

namespace dv {
namespace {

using test::ReadFile;
using test::TextBytes;
using test::WriteFile;

class ZipFaults : public test::HomeTest {
protected:
    QString path(const QString& name) const { return home.file(name); }

    // A two-member archive: "a.txt" stored first, "b.txt" deflated.
    QString makeArchive() {
        const QString zip = path("f.zip");
        {
            ZipWriteOptions stored;
            stored.level = 0;
            ZipWriter w(zip, stored);
            w.addData("a.txt", "stored payroll data");
            w.write();
        }
        ZipWriter w(zip);
        w.addData("b.txt", TextBytes(100000));
        w.write();
        return zip;
    }

    static ZipErrorKind kindOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const ZipError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no ZipError";
        return ZipErrorKind::Io;
    }
};

TEST_F(ZipFaults, TruncatedOrForeignFilesAreRefusedAsDamaged) {
    const QByteArray good = ReadFile(makeArchive());
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"last byte missing", good.left(good.size() - 1)},
        {"half", good.left(good.size() / 2)},
        {"only a local header", good.left(40)},
        {"empty", QByteArray()},
        {"not a zip", QByteArray("Ez nem zip fájl, csak szöveg.\n").repeated(50)},
    };
    for (const auto& c : cases) {
        WriteFile(path("bad.zip"), c.bytes);
        EXPECT_EQ(kindOf([&] { ZipReader r(path("bad.zip")); }), ZipErrorKind::Format) << c.what;
    }
}

TEST_F(ZipFaults, CorruptedDataFailsItsCrcAndReplacesNothing) {
    const QByteArray good = ReadFile(makeArchive());
    for (const char* member : {"a.txt", "b.txt"}) {
        SCOPED_TRACE(member);
        QByteArray bad = good;
        {
            ZipReader r(path("f.zip"));
            const quint64 at = r.dataPosition(*r.find(member));
            bad[qsizetype(at) + 5] = char(bad[qsizetype(at) + 5] ^ 0x01);
        }
        WriteFile(path("bad.zip"), bad);
        ZipReader r(path("bad.zip"));
        EXPECT_EQ(kindOf([&] { r.read(*r.find(member)); }), ZipErrorKind::Crc);
        EXPECT_EQ(kindOf([&] { r.verify(); }), ZipErrorKind::Crc);

        WriteFile(path("live.txt"), "live contents");
        EXPECT_EQ(kindOf([&] { r.extractTo(*r.find(member), path("live.txt")); }), ZipErrorKind::Crc);
        EXPECT_EQ(ReadFile(path("live.txt")), "live contents");
    }
}

TEST_F(ZipFaults, WrongSizeInDirectoryIsCaught) {
    // Same data, but the directory claims one byte more than the member holds.
    const QString zip = makeArchive();
    QByteArray bytes = ReadFile(zip);
    const qsizetype dir = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(dir, 0);
    bytes[dir + 24] = char(bytes[dir + 24] + 1);  // uncompressed size of the first member
    WriteFile(path("bad.zip"), bytes);
    ZipReader r(path("bad.zip"));
    EXPECT_EQ(kindOf([&] { r.read(r.entries()[0]); }), ZipErrorKind::Crc);
}

TEST(ZipEntryNames, OnlySafePlainFileNamesAreAccepted) {
    struct Case {
        const char* name;
        quint16 madeBy;
        quint32 attributes;
        const char* base;  // null: refused
    };
    const Case cases[] = {
        {"Cegek.DB", 20, 0x20, "Cegek.DB"},
        {"home/user/Dovrima/2016/Dovrima.db", 20, 0x20, "Dovrima.db"},
        {"C:\\Dovrima\\2016\\Szamfejt_001.DB", 20, 0x20, nullptr},  // drive
        {"Dovrima\\2016\\Szamfejt_001.DB", 20, 0x20, "Szamfejt_001.DB"},
        {"../Dovrima.db", 20, 0x20, nullptr},
        {"a/../../Dovrima.db", 20, 0x20, nullptr},
        {"..\\Dovrima.db", 20, 0x20, nullptr},
        {"/etc/passwd", 20, 0x20, nullptr},
        {"link.db", (3 << 8) | 30, 0120777u << 16, nullptr},  // symbolic link
        {"plain.db", (3 << 8) | 30, 0100644u << 16, "plain.db"},
        {"folder/", 20, 0x10, nullptr},
        {"bad\nname.db", 20, 0x20, nullptr},
        {"..x.db", 20, 0x20, "..x.db"},  // dots inside a name are harmless
    };
    for (const auto& c : cases) {
        ZipEntry e;
        e.name = QString::fromUtf8(c.name);
        e.versionMadeBy = c.madeBy;
        e.externalAttributes = c.attributes;
        if (c.base) {
            EXPECT_EQ(e.safeBaseName(), QString::fromUtf8(c.base)) << c.name;
        } else {
            try {
                e.safeBaseName();
                ADD_FAILURE() << "accepted " << c.name;
            } catch (const ZipError& err) {
                EXPECT_EQ(err.kind(), ZipErrorKind::UnsafeName) << c.name;
            }
        }
    }
}

TEST_F(ZipFaults, ExtractRefusesAnUnsafeMemberBeforeWritingAnything) {
    const QString zip = path("evil.zip");
    ZipWriter w(zip);
    w.addData("good.DB", "good");
    w.addData("../evil.DB", "evil");
    w.write();
    QDir().mkpath(path("out"));
    ZipReader r(zip);
    EXPECT_EQ(kindOf([&] { r.extract({"*.DB"}, path("out")); }), ZipErrorKind::UnsafeName);
    EXPECT_TRUE(QDir(path("out")).isEmpty());
    EXPECT_FALSE(QFile::exists(path("evil.DB")));
}

TEST_F(ZipFaults, MissingArchiveIsAnIoError) {
    EXPECT_EQ(kindOf([&] { ZipReader r(path("nincs.zip")); }), ZipErrorKind::Io);
}

}  // namespace
}  // namespace dv
