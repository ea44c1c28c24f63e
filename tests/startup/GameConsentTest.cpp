/*
 * Plays the permission box by hand: a test starts the routine, waits until PatchFixture has
 * collected the box, then calls its confirm or deny callback and steps a frame for the answer to
 * take effect. Confirming stores the choice and ends the routine, while refusing quits and leaves
 * it unfinished.
 */
#include "PatchFixture.h"
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

// The permission consent: its routine waits, across frames, for the player's choice in the box.

namespace {

class GameConsentTest : public PatchFixture {
protected:
    // Starts the consent and steps frames until its box is asked.
    Engine::RoutineHandle AskConsent(Game& game) {
        // Boxes shown earlier are counted first, so none of them passes for the consent.
        const std::size_t seen = boxes.size();
        Engine::RoutineHandle consent = game.StartRoutine(game.ShowConsent());
        for (int i = 0; i < 10 && boxes.size() == seen; ++i) {
            Engine::PlayerLoop::RunFrame();
        }
        EXPECT_EQ(boxes.size(), seen + 1);
        EXPECT_EQ(boxes.back().title, "Permissions");
        return consent;
    }
};

TEST_F(GameConsentTest, WaitsForTheConfirmationAndKeepsIt) {
    Game& game = StartGame();
    // The stored choice is removed after the start, so the 1 read at the end comes from the
    // confirmation.
    Engine::PlayerPrefs::DeleteKey("AuthoritySet");
    Engine::RoutineHandle consent = AskConsent(game);
    for (int i = 0; i < 5; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_FALSE(consent.IsDone()) << "the wait holds without a choice";
    boxes.back().confirm();
    boxes.back().confirm();
    Engine::PlayerLoop::RunFrame();
    EXPECT_TRUE(consent.IsDone());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("AuthoritySet"), 1);
    EXPECT_FALSE(Engine::Application::IsQuitting());
}

TEST_F(GameConsentTest, RefusalQuits) {
    Game& game = StartGame();
    Engine::RoutineHandle consent = AskConsent(game);
    boxes.back().deny();
    Engine::PlayerLoop::RunFrame();
    EXPECT_TRUE(Engine::Application::IsQuitting());
    EXPECT_FALSE(consent.IsDone());
    EXPECT_NE(Engine::PlayerPrefs::GetInt("AuthoritySet", 0), 1);
}

} // namespace
