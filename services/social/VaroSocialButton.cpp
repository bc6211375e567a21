#include "services/social/VaroSocialButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogEscape.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "services/core/VaroTools.h"

namespace ringline {

void VaroSocialButton::Awake() {
    gameObject().SetActive(false);
}

void VaroSocialButton::OnDestroy() {
    DetachHandlers();
}

void VaroSocialButton::ShowLeaderboard() {
    if (VaroSocial* social = VaroTools::Social())
        social->ShowLeaderboard(VaroLeaderBoardID::DEFAULT_HIGH_SCORE, false);
}

void VaroSocialButton::AttachHandlers(VaroSocial& social) {
    DetachHandlers();
    engine::Ref<VaroSocialButton> self(this);
    attachedTo = &social;
    leaderboardHandle = social.onUpdatedLeaderboardInformation.Add([self] {
        if (self) self->OnUpdatedLeaderboardInformation();
    });
    socialHandle =
        social.onUpdatedSocialInformation.Add([self](VaroSocial::Picture avatar, std::string name) {
            if (self) self->OnUpdatedSocialInformation(std::move(avatar), name);
        });
}

void VaroSocialButton::DetachHandlers() {
    if (attachedTo) {
        attachedTo->onUpdatedLeaderboardInformation.Remove(leaderboardHandle);
        attachedTo->onUpdatedSocialInformation.Remove(socialHandle);
    }
    attachedTo = nullptr;
    leaderboardHandle = {};
    socialHandle = {};
}

void VaroSocialButton::OnUpdatedLeaderboardInformation() {
    // The handlers read the service they were attached to; without one there is nothing to show.
    VaroSocial* social = attachedTo ? attachedTo.get() : VaroTools::_Instance ? VaroTools::Social() : nullptr;
    if (!social) return;
    const VaroSocialScore mine = social->GetUserHighScore(VaroLeaderBoardID::DEFAULT_HIGH_SCORE);
    if (mine.rank != VaroSocialScore::NO_RANK && userScore) {
        userScore->text = "Score: " + mine.score_formatted;
        userScore->text += " #" + std::to_string(mine.rank);
    }
    std::string table = "SCORES:\n";
    for (const VaroSocialScore& entry : social->GetScores(VaroLeaderBoardID::DEFAULT_HIGH_SCORE))
        table +=
            "#" + std::to_string(entry.rank) + " " + engine::LogEscape::Text(entry.userName, 64) + " = " + engine::LogEscape::Text(entry.score_formatted, 64) + "\n";
    engine::Log::Info(table);
}

void VaroSocialButton::OnUpdatedSocialInformation(VaroSocial::Picture avatar, const std::string& name) {
    if (avatar && userAvatar) userAvatar->texture = std::move(avatar);
    if (userName && !VaroSocial::RemoveSpecialCharacters(userName->text).empty()) userName->text = name;
}

}  // namespace ringline
