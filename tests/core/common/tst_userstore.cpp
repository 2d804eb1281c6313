#include "core/common/product.h"
#include "core/common/userstore.h"
#include "userstorereset.h"

#include <QSettings>
#include <QTest>

// The per-user store under Kelvot's own name, and the recent file that an
// earlier release left under its former name.
class TestUserStore : public QObject {
    Q_OBJECT

    static QSettings store(const char* organisation) {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation,
                         Product::name);
    }

  private slots:
    void init() { clearUserStore(); }

    void keptUnderKelvotsOwnName() {
        storeRecentFile("/data/run1.txt");
        QVERIFY(store(Product::organisation).fileName().endsWith("/Kelvot/Kelvot.conf"));
        QCOMPARE(store(Product::organisation).value("Recent File List/File1").toString(),
                 "/data/run1.txt");
        QCOMPARE(loadRecentFile(), "/data/run1.txt");
    }

    void formerRecentFileTakenOverOnce() {
        store(Product::formerOrganisation).setValue("Recent File List/File1", "/old/run.txt");
        QCOMPARE(loadRecentFile(), "/old/run.txt");
        QVERIFY(!store(Product::formerOrganisation).contains("Recent File List/File1"));

        // A file stored since is not replaced by the former one.
        storeRecentFile("/new/run.txt");
        store(Product::formerOrganisation).setValue("Recent File List/File1", "/old/run.txt");
        QCOMPARE(loadRecentFile(), "/new/run.txt");
    }

    void nothingStoredAnywhere() { QCOMPARE(loadRecentFile(), QString()); }
};

QTEST_GUILESS_MAIN(TestUserStore)
#include "tst_userstore.moc"
