// List facts' ids: one pooled text per id for the whole process, however many threads meet it; long ids
// view their own text, and one too long for a view is copied by its owner.

#include "data/store/fact_id.h"

#include <QTest>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace elmaro;

namespace {
// The owner's storage of ids' copies: kept as long as the test's ids.
struct Kept {
    std::deque<std::string> texts;
    FactId lasting(std::string_view text) { return FactId::of(text, FactId::Text::Lasting, keeper()); }
    FactId passing(std::string_view text) { return FactId::of(text, FactId::Text::Passing, keeper()); }
    std::function<const std::string&(std::string)> keeper() {
        return [this](std::string bytes) -> const std::string& {
            return texts.emplace_back(std::move(bytes));
        };
    }
};
} // namespace

class TestFactId : public QObject {
    Q_OBJECT
private slots:
    void oneTextPerId() {
        Kept kept;
        const std::string a = "0b5e2a8e-5a43-4d71-9f5e-6c1b2d3e4f50", b = a;
        const FactId x = kept.lasting(a), y = kept.passing(b);
        QVERIFY(x.pooled());
        QVERIFY(y.pooled());
        QVERIFY(kept.texts.empty());
        QCOMPARE(x.view().data(), y.view().data());
        QVERIFY(x.view().data() != a.data());
        QCOMPARE(x.view(), std::string_view(a));
        QCOMPARE(x.hash(), std::hash<std::string_view>()(a));
        QVERIFY(x == b);
        const FactId empty;
        QVERIFY(empty.empty());
        QCOMPARE(empty.hash(), std::hash<std::string_view>()(std::string_view()));
        QCOMPARE(kept.lasting(std::string_view()).hash(), empty.hash());
        QVERIFY(kept.passing(std::string_view()).empty());
    }

    void numbersNamePooledIds() {
        const std::string a = "number-id-a", b = "number-id-b";
        Kept kept;
        const FactId first = kept.lasting(a);
        const std::uint32_t na = FactId::offer(a), nb = FactId::offer(b);
        QVERIFY(na != 0);
        QVERIFY(nb != 0 && nb != na);
        QCOMPARE(FactId::offer(a), na);
        QCOMPARE(first.number(), na);
        QCOMPARE(kept.passing(b).number(), nb);
        const FactId back = FactId::numbered(nb);
        QVERIFY(back.pooled());
        QCOMPARE(back.view(), std::string_view(b));
        QCOMPARE(back.hash(), std::hash<std::string_view>()(b));
        QCOMPARE(back.view().data(), kept.lasting(b).view().data());
        // An empty or long text has no number.
        QCOMPARE(FactId::offer(std::string(65, 'n')), 0u);
        QCOMPARE(FactId::offer(std::string_view()), 0u);
        QCOMPARE(kept.lasting(std::string(65, 'n')).number(), 0u);
        QCOMPARE(FactId().number(), 0u);
    }

    void longIdsViewOrKeepTheirText_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("lasting");
        QTest::addColumn<bool>("viewed"); // else a copy of the owner's
        QTest::newRow("just past the pool's longest") << 65 << true << true;
        QTest::newRow("the longest view") << int(FactId::kLongestView) << true << true;
        QTest::newRow("too long for a view") << int(FactId::kLongestView) + 1 << true << false;
        QTest::newRow("far too long for a view") << 200000 << true << false;
        QTest::newRow("passing, long") << 65 << false << false;
    }
    void longIdsViewOrKeepTheirText() {
        QFETCH(int, size);
        QFETCH(bool, lasting);
        QFETCH(bool, viewed);
        Kept kept;
        std::string id(size_t(size), 'x');
        id.back() = 'y';
        const FactId f = lasting ? kept.lasting(id) : kept.passing(id);
        QVERIFY(!f.pooled());
        QVERIFY(!f.empty());
        QCOMPARE(f.number(), 0u);
        QCOMPARE(f.view().data() == id.data(), viewed);
        QCOMPARE(kept.texts.size(), viewed ? size_t(0) : size_t(1));
        QCOMPARE(f.view(), std::string_view(id));
        // Its hash is its text's, as a pooled id's is, so maps keyed by either kind of id agree.
        QCOMPARE(f.hash(), std::hash<std::string_view>()(id));
        const FactId copy = f;
        id.assign(id.size(), 'z'); // a copy of the owner's outlives the text it was made of
        if (!viewed) QCOMPARE(copy.view(), std::string_view(std::string(size_t(size) - 1, 'x') + 'y'));
    }

    void threadsMeetOneEntry() {
        // Eight threads make the same fresh ids at once: every one lands on the same pooled text.
        constexpr int kThreads = 8, kIds = 200;
        std::vector<std::vector<const char*>> seen(kThreads, std::vector<const char*>(kIds));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                Kept kept;
                for (int i = 0; i < kIds; ++i) {
                    const std::string id = "thread-id-" + std::to_string(i);
                    seen[t][i] = kept.lasting(id).view().data();
                }
            });
        for (auto& th : threads) th.join();
        for (int t = 1; t < kThreads; ++t) QCOMPARE(seen[t], seen[0]);
        QCOMPARE(std::string_view(seen[0][7], 11), std::string_view("thread-id-7"));
    }

    void idsStayFoundWhileThePoolGrows() {
        // Thousands of fresh ids, far more than the pool first has room for, met by eight threads at once,
        // each from its own starting point: whatever thread added an id and however often the pool grew
        // since, every thread gets the one entry of it, under one number.
        constexpr int kThreads = 8, kIds = 6000;
        const auto idOf = [](int i) { return "growing-id-" + std::to_string(i); };
        std::vector<std::vector<const char*>> seen(kThreads, std::vector<const char*>(kIds));
        std::vector<std::vector<std::uint32_t>> numbers(kThreads, std::vector<std::uint32_t>(kIds));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                Kept kept;
                for (int k = 0; k < kIds; ++k) {
                    const int i = (k + t * (kIds / kThreads)) % kIds;
                    const FactId id = kept.lasting(idOf(i));
                    seen[t][i] = id.view().data();
                    numbers[t][i] = id.number();
                }
            });
        for (auto& th : threads)
            th.join();
        for (int t = 1; t < kThreads; ++t) {
            QCOMPARE(seen[t], seen[0]);
            QCOMPARE(numbers[t], numbers[0]);
        }
        Kept kept;
        for (int i = 0; i < kIds; ++i) {
            const std::string id = idOf(i);
            QVERIFY(numbers[0][i] != 0);
            QCOMPARE(FactId::offer(id), numbers[0][i]);
            QCOMPARE(kept.passing(id).view().data(), seen[0][i]);
            QCOMPARE(FactId::numbered(numbers[0][i]).view(), std::string_view(id));
        }
        QVERIFY(kept.texts.empty());
    }
};

QTEST_APPLESS_MAIN(TestFactId)
#include "test_fact_id.moc"
