// CallbackList against a plain vector model: random adds and removes (duplicates, entries of one
// target with two methods, removals of what is not there), runs in between, and changes made from
// inside a run, which must wait for the next run.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/event/CallbackList.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

class Member : public engine::Component {
public:
    std::vector<int>* heard = nullptr;
    int id = 0;
    // Set by a test: run from inside the list's run.
    engine::CallbackList* list = nullptr;
    std::vector<engine::Callback> addDuringRun;
    std::vector<engine::Callback> removeDuringRun;

    void First() { heard->push_back(id * 2); Meddle(); }
    void Second() { heard->push_back(id * 2 + 1); }

private:
    void Meddle()
    {
        for (const auto& callback : addDuringRun)
            list->Add(callback);
        for (const auto& callback : removeDuringRun)
            list->Remove(callback);
        addDuringRun.clear();
        removeDuringRun.clear();
    }
};

struct CallbackLists : ::testing::Test {
    TestWorld world;
    std::vector<int> heard;
    std::vector<Member*> members;

    CallbackLists()
    {
        for (int i = 0; i < 6; ++i) {
            auto& member = world.engine.CreateGameObject("M" + std::to_string(i)).AddComponent<Member>();
            member.heard = &heard;
            member.id = i;
            members.push_back(&member);
        }
    }
    // Entry k: member k / 2, method First for even k, Second for odd k; its run writes k.
    engine::Callback Entry(int k) const
    {
        Member* member = members[static_cast<std::size_t>(k / 2)];
        return k % 2 ? engine::Callback::To<&Member::Second>(member) : engine::Callback::To<&Member::First>(member);
    }
    std::vector<int> RunOnce(const engine::CallbackList& list)
    {
        heard.clear();
        list.Run();
        return heard;
    }
};

void RemoveLastEqual(std::vector<int>& model, int k)
{
    const auto found = std::find(model.rbegin(), model.rend(), k);
    if (found != model.rend())
        model.erase(std::next(found).base());
}

}  // namespace

TEST_F(CallbackLists, MatchAVectorUnderRandomAddsRemovesAndRuns)
{
    std::mt19937 random(7);
    engine::CallbackList list;
    std::vector<int> model;
    for (int step = 0; step < 4000; ++step) {
        const int k = static_cast<int>(random() % 12);
        switch (random() % 5) {
        case 0:
        case 1:
            list.Add(Entry(k));
            model.push_back(k);
            break;
        case 2:
        case 3:
            list.Remove(Entry(k));
            RemoveLastEqual(model, k);
            break;
        default:
            ASSERT_EQ(RunOnce(list), model) << "step " << step;
        }
        ASSERT_EQ(list.size(), static_cast<int>(model.size())) << "step " << step;
    }
    EXPECT_EQ(RunOnce(list), model);
}

TEST_F(CallbackLists, ChangesFromInsideARunWaitForTheNextRun)
{
    engine::CallbackList list;
    for (int k : {0, 1, 2, 4})
        list.Add(Entry(k));
    Member& first = *members[0];
    first.list = &list;
    first.addDuringRun = {Entry(6), Entry(0)};
    first.removeDuringRun = {Entry(2), Entry(1)};  // both still ahead in this run
    EXPECT_EQ(RunOnce(list), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(RunOnce(list), (std::vector<int>{0, 4, 6, 0}));
}

TEST_F(CallbackLists, EntriesOfADestroyedTargetAreSkippedAndStillRemovable)
{
    engine::CallbackList list;
    list.Add(Entry(0));
    list.Add(Entry(2));
    const engine::Callback gone = Entry(2);
    world.engine.DestroyImmediate(members[1]->gameObject());
    EXPECT_EQ(RunOnce(list), (std::vector<int>{0}));
    list.Remove(gone);
    EXPECT_EQ(list.size(), 1);
}
