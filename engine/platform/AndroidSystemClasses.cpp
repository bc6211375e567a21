#include "engine/platform/AndroidSystemClasses.h"

#include <algorithm>
#include <any>
#include <cctype>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

constexpr const char* URI = "android.net.Uri";
constexpr const char* INTENT = "android.content.Intent";
constexpr const char* ACTIVITY = "android.app.Activity";
constexpr const char* STRING = "java.lang.String";
constexpr std::int32_t FLAG_ACTIVITY_NEW_TASK = 0x10000000;
constexpr const char* ACTION_DETAILS = "android.settings.APPLICATION_DETAILS_SETTINGS";
constexpr const char* ACTION_SETTINGS = "android.settings.SETTINGS";
constexpr const char* ACTION_VIEW = "android.intent.action.VIEW";

struct UriState {
    std::string scheme;
    std::string ssp;
    std::string fragment;
};

struct IntentState {
    std::string action;
    JavaValue::Object data;
    std::vector<std::string> categories;
    std::int32_t flags = 0;
    std::map<std::string, std::string> extras;
};

using Args = std::span<const JavaValue>;

[[noreturn]] void NullArgument(const char* what) {
    throw AndroidJavaException("java.lang.NullPointerException", std::string(what) + " must not be null");
}

// Percent-encoding as Uri.encode does: letters, digits and _-!.~'()* stay.
std::string Encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) ||
            std::string_view("_-!.~'()*").find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

UriState& Uri(JavaInstance& self) {
    return std::any_cast<UriState&>(self.native);
}

IntentState& Intent(JavaInstance& self) {
    return std::any_cast<IntentState&>(self.native);
}

std::string UriText(const JavaValue::Object& uri) {
    if (!uri) return "";
    const UriState& u = Uri(*uri);
    std::string text = u.scheme + ":" + Encode(u.ssp);
    if (!u.fragment.empty()) text += "#" + Encode(u.fragment);
    return text;
}

JavaValue::Object MakeUri(std::string scheme, std::string ssp, std::string fragment) {
    auto uri = AndroidBridge::NewInstance(URI);
    uri->native = UriState{std::move(scheme), std::move(ssp), std::move(fragment)};
    return uri;
}

JavaValue Self(JavaInstance* self) {
    return JavaValue(self->shared_from_this());
}

void DefineUri() {
    JavaClassDefinition uri(URI);
    uri.StaticMethod("fromParts", {STRING, STRING, STRING}, [](JavaInstance*, Args a) {
        if (a[0].isNull()) NullArgument("scheme");
        if (a[1].isNull()) NullArgument("ssp");
        return JavaValue(MakeUri(a[0].AsString(), a[1].AsString(), a[2].AsString()));
    });
    uri.StaticMethod("parse", {STRING}, [](JavaInstance*, Args a) {
        if (a[0].isNull()) NullArgument("uriString");
        std::string text = a[0].AsString();
        std::string fragment;
        if (auto hash = text.find('#'); hash != std::string::npos) {
            fragment = text.substr(hash + 1);
            text.resize(hash);
        }
        const auto colon = text.find(':');
        if (colon == std::string::npos) return JavaValue(MakeUri("", text, fragment));
        return JavaValue(MakeUri(text.substr(0, colon), text.substr(colon + 1), fragment));
    });
    uri.Method("toString", {},
               [](JavaInstance* self, Args) { return JavaValue(UriText(self->shared_from_this())); });
    uri.Method("getScheme", {}, [](JavaInstance* self, Args) { return JavaValue(Uri(*self).scheme); });
    uri.Method("getSchemeSpecificPart", {},
               [](JavaInstance* self, Args) { return JavaValue(Uri(*self).ssp); });
    AndroidBridge::DefineClass(std::move(uri));
}

void DefineIntent() {
    JavaClassDefinition intent(INTENT);
    intent.StaticField("FLAG_ACTIVITY_NEW_TASK", FLAG_ACTIVITY_NEW_TASK)
        .StaticField("ACTION_VIEW", ACTION_VIEW)
        .StaticField("CATEGORY_DEFAULT", "android.intent.category.DEFAULT");
    intent.Constructor({}, [](JavaInstance* self, Args) {
        self->native = IntentState{};
        return JavaValue();
    });
    intent.Constructor({STRING}, [](JavaInstance* self, Args a) {
        IntentState state;
        state.action = a[0].AsString();
        self->native = std::move(state);
        return JavaValue();
    });
    intent.Constructor({STRING, URI}, [](JavaInstance* self, Args a) {
        IntentState state;
        state.action = a[0].AsString();
        state.data = a[1].AsObject();
        self->native = std::move(state);
        return JavaValue();
    });
    intent.Method("addCategory", {STRING}, [](JavaInstance* self, Args a) {
        auto& cats = Intent(*self).categories;
        const std::string c = a[0].AsString();
        if (std::find(cats.begin(), cats.end(), c) == cats.end()) cats.push_back(c);
        return Self(self);
    });
    intent.Method("setFlags", {"int"}, [](JavaInstance* self, Args a) {
        Intent(*self).flags = a[0].AsInt();
        return Self(self);
    });
    intent.Method("addFlags", {"int"}, [](JavaInstance* self, Args a) {
        Intent(*self).flags |= a[0].AsInt();
        return Self(self);
    });
    intent.Method("setAction", {STRING}, [](JavaInstance* self, Args a) {
        Intent(*self).action = a[0].AsString();
        return Self(self);
    });
    intent.Method("setData", {URI}, [](JavaInstance* self, Args a) {
        Intent(*self).data = a[0].AsObject();
        return Self(self);
    });
    intent.Method("putExtra", {STRING, STRING}, [](JavaInstance* self, Args a) {
        Intent(*self).extras[a[0].AsString()] = a[1].AsString();
        return Self(self);
    });
    intent.Method("getAction", {}, [](JavaInstance* self, Args) {
        const auto& action = Intent(*self).action;
        return action.empty() ? JavaValue() : JavaValue(action);
    });
    intent.Method("getData", {}, [](JavaInstance* self, Args) { return JavaValue(Intent(*self).data); });
    intent.Method("getFlags", {}, [](JavaInstance* self, Args) { return JavaValue(Intent(*self).flags); });
    intent.Method("hasCategory", {STRING}, [](JavaInstance* self, Args a) {
        const auto& cats = Intent(*self).categories;
        return JavaValue(std::find(cats.begin(), cats.end(), a[0].AsString()) != cats.end());
    });
    AndroidBridge::DefineClass(std::move(intent));

    JavaClassDefinition settings("android.provider.Settings");
    settings.StaticField("ACTION_APPLICATION_DETAILS_SETTINGS", ACTION_DETAILS)
        .StaticField("ACTION_SETTINGS", ACTION_SETTINGS);
    AndroidBridge::DefineClass(std::move(settings));
}

// The system resolves the intent to an activity or throws, as startActivity does on a device.
void StartActivity(Args a) {
    const JavaValue::Object intent = a[0].AsObject();
    if (!intent) NullArgument("intent");
    const IntentState& state = Intent(*intent);
    AndroidIntent sent;
    sent.action = state.action;
    sent.data = UriText(state.data);
    sent.categories = state.categories;
    sent.flags = state.flags;
    sent.extras = state.extras;
    const std::string scheme = state.data ? Uri(*state.data).scheme : "";
    const bool resolved = (state.action == ACTION_DETAILS && scheme == "package") ||
                          state.action == ACTION_SETTINGS || (state.action == ACTION_VIEW && !scheme.empty());
    if (!resolved)
        throw AndroidJavaException("android.content.ActivityNotFoundException",
                                   "No Activity found to handle Intent { act=" + state.action +
                                       (sent.data.empty() ? "" : " dat=" + sent.data) + " }");
    AndroidBridge::RecordStartedActivity(std::move(sent));
}

void DefineActivity() {
    JavaClassDefinition activity(ACTIVITY);
    activity.Method("getPackageName", {},
                    [](JavaInstance*, Args) { return JavaValue(Application::identifier); });
    activity.Method("startActivity", {INTENT}, [](JavaInstance*, Args a) {
        StartActivity(a);
        return JavaValue();
    });
    AndroidBridge::DefineClass(std::move(activity));

    JavaClassDefinition playerActivity(AndroidBridge::ACTIVITY_CLASS, ACTIVITY);
    AndroidBridge::DefineClass(std::move(playerActivity));

    JavaClassDefinition player(AndroidBridge::PLAYER_CLASS);
    player.StaticField("currentActivity", AndroidBridge::NewInstance(AndroidBridge::ACTIVITY_CLASS));
    AndroidBridge::DefineClass(std::move(player));
}

}  // namespace

void AndroidSystemClasses::DefineAll() {
    DefineUri();
    DefineIntent();
    DefineActivity();
}

}  // namespace engine
