// List facts' ids: one pooled text per id for the whole process, however many threads meet it; long ids
// view their own text.

#include "data/store/fact_id.h"

#include <QTest>
#include <string>
#include <thread>
#include <vector>

using namespace elmaro;

class TestFactId : public QObject {
    Q_OBJECT
private slots:
    void oneTextPerId() {
        const std::string a = "0b5e2a8e-5a43-4d71-9f5e-6c1b2d3e4f50", b = a;
        const FactId x(a), y(b);
        QVERIFY(x.pooled());
        QCOMPARE(x.view().data(), y.view().data());
        QVERIFY(x.view().data() != a.data());
        QCOMPARE(x.hash(), std::hash<std::string_view>()(a));
        QVERIFY(x == b);
        const FactId empty;
        QVERIFY(empty.empty());
        QCOMPARE(empty.hash(), std::hash<std::string_view>()(std::string_view()));
        QCOMPARE(FactId(std::string_view()).hash(), empty.hash());
    }

    void longIdsViewTheirText() {
        const std::string id(65, 'x');
        const FactId f(id);
        QVERIFY(!f.pooled());
        QCOMPARE(f.view().data(), id.data());
        QCOMPARE(f.view(), std::string_view(id));
        // Its hash is its text's, as a pooled id's is, so maps keyed by either kind of id agree.
        QCOMPARE(f.hash(), std::hash<std::string_view>()(id));
        const std::string copy = id;
        QCOMPARE(FactId(copy).hash(), f.hash());
        QVERIFY(FactId(copy) == f.view());
    }

    void threadsMeetOneEntry() {
        // Eight threads make the same fresh ids at once: every one lands on the same pooled text.
        constexpr int kThreads = 8, kIds = 200;
        std::vector<std::vector<const char*>> seen(kThreads, std::vector<const char*>(kIds));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kIds; ++i) {
                    const std::string id = "thread-id-" + std::to_string(i);
                    seen[t][i] = FactId(id).view().data();
                }
            });
        for (auto& th : threads) th.join();
        for (int t = 1; t < kThreads; ++t) QCOMPARE(seen[t], seen[0]);
        QCOMPARE(std::string_view(seen[0][7], 11), std::string_view("thread-id-7"));
    }
};

QTEST_APPLESS_MAIN(TestFactId)
#include "test_fact_id.moc"
