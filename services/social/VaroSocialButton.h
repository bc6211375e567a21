// A leaderboard button with the player's name, score and picture. It hides itself when created; a
// host that shows it attaches its handlers to the social service, and they go when it is destroyed.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/social/VaroSocial.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace ringline {

class VaroSocialButton : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroSocialButton)

  public:
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::Text> userScore;
    engine::Ref<engine::RawImage> userAvatar;

    VaroSocialButton() = default;
    VaroSocialButton(const VaroSocialButton& other)
        : Behaviour(other),
          userName(other.userName),
          userScore(other.userScore),
          userAvatar(other.userAvatar) {}

    RINGLINE_OPERATIONS(VaroSocialButton, RINGLINE_OP(VaroSocialButton, ShowLeaderboard))

    // Click handler: opens the high-score leaderboard through the service on the root.
    void ShowLeaderboard();

    // Subscribes the two handlers below to the service's events (replacing an earlier subscription).
    void AttachHandlers(VaroSocial& social);
    // Shows the player's high score and writes the whole table to the log.
    void OnUpdatedLeaderboardInformation();
    // A given picture replaces the avatar; the name label follows only once it shows some text.
    void OnUpdatedSocialInformation(VaroSocial::Picture avatar, const std::string& name);

    void Awake() override;
    void OnDestroy() override;

  private:
    void DetachHandlers();

    engine::Ref<VaroSocial> attachedTo;
    engine::EventHandle leaderboardHandle;
    engine::EventHandle socialHandle;
};

}  // namespace ringline
