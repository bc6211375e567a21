#include "engine/physics/ContactReporter.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

constexpr std::size_t MAX_CONTACTS = 4;

struct Current {
    std::uint64_t key;
    bool trigger;
    Ref<Collider> a, b;
    std::vector<ContactRecorder::Touch> contacts;  // oriented a, b
};

std::uint64_t KeyOf(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// The objects a collider's reports go to: its own, then its body's.
std::vector<Ref<GameObject>> Targets(Collider& c) {
    std::vector<Ref<GameObject>> out{Ref<GameObject>(&c.gameObject())};
    if (RigidBody* body = c.attachedRigidbody(); body && &body->gameObject() != &c.gameObject())
        out.emplace_back(&body->gameObject());
    return out;
}

template <class F>
void CallBehaviours(GameObject& go, F&& call) {
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& c : go.Components())
        if (Behaviour* b = c->AsBehaviour(); b && b->isLive()) receivers.emplace_back(b);
    for (auto& r : receivers) {
        if (!r || !r->isLive()) continue;
        try {
            call(*r);
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception("Unknown exception in a physics report");
        }
    }
}

template <class F>
void ToSide(Collider& self, F&& call) {
    for (auto& target : Targets(self))
        if (target) CallBehaviours(*target, call);
}

Collision MakeCollision(Collider& self, Collider& other, const std::vector<ContactRecorder::Touch>& contacts,
                        bool selfIsA) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    for (const auto& t : contacts) {
        ContactPoint p;
        p.point = t.point;
        p.normal = selfIsA ? t.normal : -t.normal;
        p.separation = t.separation;
        p.thisCollider = &self;
        p.otherCollider = &other;
        c.contacts.push_back(p);
    }
    if (!contacts.empty())
        c.relativeVelocity = selfIsA ? contacts.front().relativeVelocity : -contacts.front().relativeVelocity;
    return c;
}

}  // namespace

void ContactReporter::Process(const std::vector<ContactRecorder::Touch>& touches) {
    std::vector<Current> now;
    now.reserve(touches.size());
    for (const auto& t : touches) {
        ContactRecorder::Touch o = t;
        if (t.a->sequence > t.b->sequence) {
            std::swap(o.a, o.b);
            o.normal = -t.normal;
            o.relativeVelocity = -t.relativeVelocity;
        }
        now.push_back(
            {KeyOf(o.a->sequence, o.b->sequence), o.trigger, Ref<Collider>(o.a), Ref<Collider>(o.b), {o}});
    }
    std::stable_sort(now.begin(), now.end(),
                     [](const Current& x, const Current& y) { return x.key < y.key; });
    std::vector<Current> merged;
    for (auto& c : now) {
        if (!merged.empty() && merged.back().key == c.key) {
            auto& contacts = merged.back().contacts;
            if (contacts.size() < MAX_CONTACTS) contacts.push_back(c.contacts.front());
        } else {
            merged.push_back(std::move(c));
        }
    }

    std::vector<Pair> exits;
    std::vector<const Current*> enters;
    std::vector<Pair> next;
    next.reserve(merged.size());
    std::size_t i = 0, j = 0;
    while (i < touching.size() || j < merged.size()) {
        if (j == merged.size() || (i < touching.size() && touching[i].key < merged[j].key)) {
            exits.push_back(touching[i++]);
        } else if (i == touching.size() || merged[j].key < touching[i].key) {
            enters.push_back(&merged[j]);
            next.push_back({merged[j].key, merged[j].trigger, merged[j].a, merged[j].b});
            ++j;
        } else {
            next.push_back(touching[i++]);
            ++j;
        }
    }
    touching = std::move(next);

    // Receivers may destroy or deactivate colliders; every report checks both ends first.
    for (const Pair& e : exits) ReportExit(e);
    for (const Current* c : enters) {
        Ref<Collider> a = c->a, b = c->b;
        if (!a || !b) continue;
        Pair* pair = Find(c->key);
        if (!pair) continue;  // ended by an earlier receiver before anyone heard of it
        if (c->trigger) {
            pair->told |= SIDE_A;
            ToSide(*a, [&](Behaviour& r) {
                if (b) r.OnTriggerEnter(*b);
            });
            pair = Find(c->key);
            if (!pair || !a || !b) continue;
            pair->told |= SIDE_B;
            ToSide(*b, [&](Behaviour& r) {
                if (a) r.OnTriggerEnter(*a);
            });
        } else {
            Collision forA = MakeCollision(*a, *b, c->contacts, true);
            Collision forB = MakeCollision(*b, *a, c->contacts, false);
            ToSide(*a, [&](Behaviour& r) {
                if (b) r.OnCollisionEnter(forA);
            });
            if (a && b)
                ToSide(*b, [&](Behaviour& r) {
                    if (a) r.OnCollisionEnter(forB);
                });
        }
    }
}

void ContactReporter::ReportExit(const Pair& e) {
    if (!e.trigger) return;
    Ref<Collider> a = e.a, b = e.b;
    if (!a || !b) return;
    if (e.told & SIDE_A)
        ToSide(*a, [&](Behaviour& r) {
            if (b) r.OnTriggerExit(*b);
        });
    if (a && b && (e.told & SIDE_B))
        ToSide(*b, [&](Behaviour& r) {
            if (a) r.OnTriggerExit(*a);
        });
}

ContactReporter::Pair* ContactReporter::Find(std::uint64_t key) {
    auto it = std::lower_bound(touching.begin(), touching.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != touching.end() && it->key == key ? &*it : nullptr;
}

std::vector<ContactReporter::Pair> ContactReporter::Take(std::uint32_t sequence, bool keepContacts) {
    std::vector<Pair> taken;
    std::erase_if(touching, [&](const Pair& p) {
        const bool mine = (static_cast<std::uint32_t>(p.key >> 32) == sequence ||
                           static_cast<std::uint32_t>(p.key) == sequence) &&
                          (p.trigger || !keepContacts);
        if (mine) taken.push_back(p);
        return mine;
    });
    return taken;
}

void ContactReporter::Leave(std::uint32_t sequence, bool keepContacts) {
    // Out of the list before anyone hears of it, so no receiver and no later step ends it again.
    for (const Pair& p : Take(sequence, keepContacts)) ReportExit(p);
}

void ContactReporter::Forget(std::uint32_t sequence) {
    Take(sequence, false);
}

}  // namespace engine
