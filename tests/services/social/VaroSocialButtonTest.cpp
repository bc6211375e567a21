#include "services/social/VaroSocialButton.h"

#include "engine/core/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/services/social/SocialRig.h"

namespace ringline::test {
namespace {

constexpr VaroLeaderBoardID HIGH = VaroLeaderBoardID::DEFAULT_HIGH_SCORE;

class VaroSocialButtonTest : public SocialRig {
  protected:
    VaroSocialButtonTest() {
        social = MakeSocial(VaroPlatformTarget::Android_GooglePlay);
        social->AwakeCustom();
        engine::GameObject* go = engine::GameObject::Create("LeaderboardButton");
        go->AddComponent<engine::RectTransform>();
        button = go->AddComponent<VaroSocialButton>();
        button->userName = Child<engine::Text>("Name");
        button->userScore = Child<engine::Text>("Score");
        button->userAvatar = Child<engine::RawImage>("Avatar");
    }
    template <class T>
    T* Child(const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name, &button->gameObject());
        child->AddComponent<engine::RectTransform>();
        return child->AddComponent<T>();
    }
    static engine::GameServiceScore Record(const std::string& user, std::int64_t value, int rank) {
        engine::GameServiceScore record;
        record.userID = user;
        record.value = value;
        record.formattedValue = std::to_string(value);
        record.rank = rank;
        return record;
    }

    VaroSocial* social = nullptr;
    VaroSocialButton* button = nullptr;
};

TEST_F(VaroSocialButtonTest, HidesItselfWhenCreated) {
    EXPECT_FALSE(button->gameObject().activeSelf());
}

TEST_F(VaroSocialButtonTest, LeaderboardHandlerShowsAKnownRankAndLogsTheTable) {
    button->AttachHandlers(*social);
    button->userScore->text = "Score: -";
    SignIn("me");
    social->AddScoreToLeaderboard(HIGH, Record("rival", 1200, 1));
    social->AddScoreToLeaderboard(HIGH, Record("me", 800, 2));

    // While the placeholder (no name known yet on this store) leads the table the rank is unknown: the label
    // stays.
    social->onUpdatedLeaderboardInformation.Raise();
    EXPECT_EQ(button->userScore->text, "Score: -");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "SCORES:\n#2147483647  = Loading...\n#1 Player = 1200\n#2 Player = 800\n"));

    social->allScores->at(HIGH).erase(social->allScores->at(HIGH).begin());
    social->onUpdatedLeaderboardInformation.Raise();
    EXPECT_EQ(button->userScore->text, "Score: 800 #2");
}

TEST_F(VaroSocialButtonTest, IdentityHandlerTakesAPictureAndOnlyRenamesAShownName) {
    button->AttachHandlers(*social);
    auto picture = engine::Texture::Solid(1, 1, engine::Vec4(1.0f));
    social->onUpdatedSocialInformation.Raise(nullptr, "Ana");
    EXPECT_EQ(button->userAvatar->texture, nullptr);
    EXPECT_EQ(button->userName->text, "");  // blank labels stay blank

    button->userName->text = "Guest";
    social->onUpdatedSocialInformation.Raise(picture, "Ana");
    EXPECT_EQ(button->userAvatar->texture, picture);
    EXPECT_EQ(button->userName->text, "Ana");

    // Through the service a missing picture becomes the default one.
    social->NotifyUsernameAndAvatar(nullptr, "Bo");
    EXPECT_EQ(button->userAvatar->texture, social->googleDefaultAvatar);
    EXPECT_EQ(button->userName->text, "Bo");
}

TEST_F(VaroSocialButtonTest, DestroyingTheButtonDetachesItsHandlers) {
    button->AttachHandlers(*social);
    button->AttachHandlers(*social);  // attaching again replaces, not doubles
    EXPECT_EQ(social->onUpdatedLeaderboardInformation.Count(), 1u);
    EXPECT_EQ(social->onUpdatedSocialInformation.Count(), 1u);

    engine::Object::DestroyImmediate(&button->gameObject());
    EXPECT_EQ(social->onUpdatedLeaderboardInformation.Count(), 0u);
    EXPECT_EQ(social->onUpdatedSocialInformation.Count(), 0u);
    social->onUpdatedLeaderboardInformation.Raise();  // nothing left to call

    // A button that outlives the service goes quietly.
    engine::GameObject* go = engine::GameObject::Create("Other");
    auto* other = go->AddComponent<VaroSocialButton>();
    other->AttachHandlers(*social);
    engine::Object::DestroyImmediate(&social->gameObject());
    engine::Object::DestroyImmediate(go);
}

TEST_F(VaroSocialButtonTest, ClickingAsksTheRootsServiceForASignIn) {
    // An inactive root: its start-up (frame rate, adverts) stays out of this test.
    engine::GameObject* root = engine::GameObject::Create("VaroTools");
    root->SetActive(false);
    auto* onRoot = root->AddComponent<VaroSocial>();
    onRoot->buildPlatform = VaroPlatformTarget::Android_GooglePlay;
    auto* tools = root->AddComponent<VaroTools>();
    tools->_Social = onRoot;
    VaroTools::_Instance = tools;

    button->ShowLeaderboard();
    EXPECT_EQ(onRoot->loginRequests(), 1);
}

}  // namespace
}  // namespace ringline::test
