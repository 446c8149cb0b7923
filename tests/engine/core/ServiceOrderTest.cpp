// Services run in each phase by their declared ranks: whichever code asks for a service first, and
// whenever, the order within a phase stays the one declared.
#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace umbra {
namespace {

using ::testing::ElementsAre;

// Shared by all recorders and kept at namespace scope, because the engine makes services from
// their type alone and no test object is handed to them. It outlives each engine, so whoever
// starts a new measurement must clear it.
std::vector<std::string> journal;

// Ranks and letter are template parameters, so each service below is a type of its own with its
// own constants and needs no body. The letter is what a test sees in the journal and must differ
// between services used together.
template <int InputRank, int RenderRank, char Name> struct Recorder : EngineService {
    static constexpr ServiceRanks Ranks{.input = InputRank, .render = RenderRank};
    void OnInput() override { journal.push_back(std::string("input ") + Name); }
    void OnRender() override { journal.push_back(std::string("render ") + Name); }
};

// Input A, B, C; render the other way round, C, B, A; B2 ties with B in both.
struct A : Recorder<1, 3, 'A'> {};
struct B : Recorder<2, 2, 'B'> {};
struct B2 : Recorder<2, 2, 'b'> {};
struct C : Recorder<3, 1, 'C'> {};

// A service that makes another the first time its phase reaches it, as a trigger hook inside the
// physics step may.
template <int Rank, class Made> struct Maker : EngineService {
    static constexpr ServiceRanks Ranks{.input = Rank};
    void OnInput() override {
        journal.push_back("input maker");
        // Asked on every input walk, but the service is made only at the first; later walks find
        // the one already there.
        Engine::Current().Service<Made>();
    }
};

// No ranks and no overridden hook: the two agree, so a service that only holds data passes the
// check below.
struct Cache : EngineService {};
struct Unranked : EngineService {
    void OnRender() override {}
};
struct RankedForNothing : EngineService {
    static constexpr ServiceRanks Ranks{.input = 1, .render = 1};
    void OnRender() override {}
};
// A plain name for the template instance. The listing test cuts names after their last colon,
// which for Maker with a qualified argument would fall inside the argument list. Rank 9 puts it
// behind A, B and C in input.
struct MakesB : Maker<9, B> {};

static_assert(RanksMatchOverrides<Cache>());
static_assert(RanksMatchOverrides<A>(), "a service inherits its base's ranks with its overrides");
static_assert(!RanksMatchOverrides<Unranked>(), "a phase overridden without a rank would never run");
static_assert(!RanksMatchOverrides<RankedForNothing>(), "a rank without its override ranks nothing");

class ServiceOrderTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Lines written by an earlier test in the same process would otherwise stand in front of
        // this test's own.
        journal.clear();
    }
};

TEST_F(ServiceOrderTest, EachPhaseRunsByRankWhicheverServiceWasMadeFirst) {
    const std::vector<std::function<void()>> makeInOrder[] = {
        {[] { Engine::Current().Service<A>(); }, [] { Engine::Current().Service<B>(); },
         [] { Engine::Current().Service<C>(); }},
        {[] { Engine::Current().Service<C>(); }, [] { Engine::Current().Service<B>(); },
         [] { Engine::Current().Service<A>(); }},
        {[] { Engine::Current().Service<B>(); }, [] { Engine::Current().Service<C>(); },
         [] { Engine::Current().Service<A>(); }},
    };
    for (const auto& order : makeInOrder) {
        // Each creation order needs an engine that has not made these services yet; on a used one
        // the requests would just find them and prove nothing about order.
        StartEngine();
        journal.clear();
        for (const auto& make : order)
            make();
        Frames(1);
        // Input ranks are A 1, B 2, C 3 and render ranks C 1, B 2, A 3, so the same line is due
        // for all three creation orders.
        EXPECT_THAT(journal,
                    ElementsAre("input A", "input B", "input C", "render C", "render B", "render A"));
    }
}

TEST_F(ServiceOrderTest, EqualRanksKeepTheOrderTheServicesWereMadeIn) {
    engine->Service<B2>();
    engine->Service<C>();
    engine->Service<B>();
    Frames(1);
    // In input b and B share rank 2 and come before C at 3; in render C has rank 1 and the pair
    // follows. In both phases b leads B because B2 was made first.
    EXPECT_THAT(journal, ElementsAre("input b", "input B", "input C", "render C", "render b", "render B"));
}

TEST_F(ServiceOrderTest, TheOrderIsListedByNamePerPhaseAndLeavesOutServicesThatDoNotRunInIt) {
    engine->Service<C>();
    engine->Service<Cache>();
    engine->Service<A>();
    engine->Service<MakesB>();
    const auto names = [this](ServicePhase phase) {
        std::vector<std::string> shortNames;
        // A name without a colon stays whole: find_last_of gives npos, and adding 1 wraps it to 0.
        for (const std::string& name : engine->ServiceOrder(phase))
            shortNames.push_back(name.substr(name.find_last_of(':') + 1));
        return shortNames;
    };
    // Made in the order C, Cache, A, MakesB, but listed by input rank 1, 3, 9. Cache has no rank,
    // and B is absent because listing runs no hook, so MakesB has not made it.
    EXPECT_THAT(names(ServicePhase::Input), ElementsAre("A", "C", "MakesB"));
    EXPECT_THAT(names(ServicePhase::Render), ElementsAre("C", "A"));
    EXPECT_TRUE(engine->ServiceOrder(ServicePhase::CalmMoment).empty());
}

TEST_F(ServiceOrderTest, AServiceMadeDuringItsPhaseRunsInItOnlyIfItsRankIsStillToCome) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> firstFrameInput;
    };
    // The maker has input rank 2. C at 3 is still ahead when the maker runs; A at 1 is already
    // behind, so making it must neither run it late nor shift the walk back onto the maker.
    const Case cases[] = {
        {"ranked after its maker: runs in the same walk",
         [] { Engine::Current().Service<Maker<2, C>>(); },
         {"input maker", "input C"}},
        {"ranked before its maker: waits for the next frame, and the maker does not run twice",
         [] { Engine::Current().Service<Maker<2, A>>(); },
         {"input maker"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine();
        c.make();
        journal.clear();
        engine->Tick(0.02f);
        std::vector<std::string> input;
        // The tick runs the later phases too, where the new service may write its render line;
        // only input lines answer the question here.
        for (const std::string& line : journal)
            if (line.starts_with("input")) input.push_back(line);
        EXPECT_EQ(input, c.firstFrameInput);
    }
}

} // namespace
} // namespace umbra
