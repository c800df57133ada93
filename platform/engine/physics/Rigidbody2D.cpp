/*
 * Simulates bodies and hinges in one Box2D world, created on first use. Enabling a body builds its
 * Box2D counterpart from the transform, the colliders on the same object and the body's settings;
 * disabling destroys it. In the fixed phase Step copies the objects of non-dynamic bodies into the
 * world, advances it and writes awake dynamic bodies back to their transforms. Components and
 * Box2D objects point at each other with raw pointers, so these must be cleared when either goes.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Engine {

namespace {
// The world owns the Box2D bodies and joints; the list holds the components that have a body, for
// Step to walk.
struct WorldHolder {
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    std::vector<Ref<Rigidbody2D>> bodies;
};
WorldHolder& W() {
    static WorldHolder w;
    return w;
}
b2BodyType ToB2(RigidbodyType2D t) {
    return t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
           : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                             : b2_staticBody;
}
} // namespace

Rigidbody2D::~Rigidbody2D() {
    DestroyBody();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    type_ = t;
    if (body_) body_->SetType(ToB2(t));
}

void Rigidbody2D::CreateBody() {
    // A hinge may have built the body before OnEnable gets here.
    if (body_) return;
    Transform* tr = transform();
    Vector3 p = tr->position();
    // Box2D has no depth, so it is kept for SyncToTransform to write back.
    z_ = p.z;
    b2BodyDef def;
    def.type = ToB2(type_);
    def.position.Set(p.x, p.y);
    def.angle = tr->eulerAngles().z * Mathf::Deg2Rad;
    def.gravityScale = gravityScale;
    def.linearDamping = linearDrag;
    def.angularDamping = angularDrag;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = W().world->CreateBody(&def);
    // Shapes in the body's frame, scaled as the object is drawn.
    Vector3 s = tr->lossyScale();
    float sx = std::fabs(s.x), sy = std::fabs(s.y);
    std::vector<b2FixtureDef> defs;
    float area = 0;
    std::vector<std::unique_ptr<b2Shape>> shapes;
    for (auto* box : gameObject()->GetComponents<BoxCollider2D>()) {
        auto poly = std::make_unique<b2PolygonShape>();
        // Half extents, held at 0.005 or more so that a flattened box still makes a valid polygon.
        // A 2 by 1 box at scale 0.5 gives 0.5 and 0.25.
        float hx = std::max(0.005f, box->size.x * sx * 0.5f), hy = std::max(0.005f, box->size.y * sy * 0.5f);
        poly->SetAsBox(hx, hy, b2Vec2(box->offset.x * sx, box->offset.y * sy), 0.0f);
        area += 4 * hx * hy;
        shapes.push_back(std::move(poly));
    }
    for (auto* c : gameObject()->GetComponents<CircleCollider2D>()) {
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_radius = std::max(0.005f, c->radius * std::max(sx, sy));
        circle->m_p.Set(c->offset.x * sx, c->offset.y * sy);
        area += Mathf::PI * circle->m_radius * circle->m_radius;
        shapes.push_back(std::move(circle));
    }
    // Box2D works out a dynamic body's mass as density times area, so the mass is spread over the
    // summed area: mass 6 on a 2 by 1 and a 1 by 1 box gives density 2, hence 4 and 2.
    float density = area > 0 ? mass / area : 1.0f;
    for (auto& shape : shapes) {
        b2FixtureDef fd;
        fd.shape = shape.get();
        fd.density = density;
        fd.friction = friction;
        fd.restitution = bounciness;
        // Shapes with the same negative group index never collide in Box2D, so bodies of one group
        // pass through each other; 3 and -3 both become -3.
        if (collisionGroup != 0) fd.filter.groupIndex = static_cast<int16>(-std::abs(collisionGroup));
        // CreateFixture clones the shape, so the local ones may be freed on return.
        body_->CreateFixture(&fd);
    }
    // Without fixtures there is no area to take the mass from, so it is set by hand; an inertia
    // above zero lets the body turn.
    if (shapes.empty()) {
        b2MassData md;
        md.mass = mass;
        md.center.SetZero();
        md.I = mass * 0.1f;
        body_->SetMassData(&md);
    }
    W().bodies.emplace_back(this);
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    // Joints go with the body in the world; tell their components first.
    for (b2JointEdge* je = body_->GetJointList(); je; je = je->next)
        if (auto* hj = reinterpret_cast<HingeJoint2D*>(je->joint->GetUserData().pointer))
            hj->joint_ = nullptr;
    W().world->DestroyBody(body_);
    body_ = nullptr;
    std::erase_if(W().bodies, [this](const Ref<Rigidbody2D>& r) { return !r || r.get() == this; });
}

// Mass, friction and the collider shapes are read only in CreateBody, so changes to them take
// effect here. The new body starts at rest at the transform's position, and hinges attached to the
// old one need their own Rebuild afterwards.
void Rigidbody2D::Rebuild() {
    DestroyBody();
    if (isActiveAndEnabled()) CreateBody();
}

void Rigidbody2D::OnEnable() {
    Physics2D::EnsureHook();
    CreateBody();
}
void Rigidbody2D::OnDisable() {
    DestroyBody();
}
void Rigidbody2D::OnDestroy() {
    DestroyBody();
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}
void Rigidbody2D::SetVelocity(Vector2 v) {
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}
float Rigidbody2D::angularVelocity() const {
    // Box2D uses radians, this class degrees.
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f;
}
void Rigidbody2D::SetAngularVelocity(float d) {
    if (body_) body_->SetAngularVelocity(d * Mathf::Deg2Rad);
}
Vector2 Rigidbody2D::position() const {
    if (!body_) return Vector2(transform()->position());
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}
float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : 0.0f;
}

void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    if (!body_) return;
    // An impulse changes the velocity at once; a force acts during the next step and is then
    // cleared, so a lasting push must be applied for each step. The true wakes a sleeping body.
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
    } else {
        body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 f, Vector2 p, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        // A point away from the centre of mass also sets the body turning.
        body_->ApplyLinearImpulse(b2Vec2(f.x, f.y), b2Vec2(p.x, p.y), true);
    } else {
        body_->ApplyForce(b2Vec2(f.x, f.y), b2Vec2(p.x, p.y), true);
    }
}

void Rigidbody2D::ZeroVelocities() {
    if (!body_) return;
    body_->SetLinearVelocity(b2Vec2(0, 0));
    body_->SetAngularVelocity(0);
}

void Rigidbody2D::SyncFromTransform() {
    if (!body_) return;
    Vector3 p = transform()->position();
    b2Vec2 bp = body_->GetPosition();
    float angle = transform()->eulerAngles().z * Mathf::Deg2Rad;
    // SetTransform also updates the collision proxies, so it is skipped while the object has not
    // moved.
    if (std::fabs(bp.x - p.x) > 1e-5f || std::fabs(bp.y - p.y) > 1e-5f ||
        std::fabs(body_->GetAngle() - angle) > 1e-5f)
        body_->SetTransform(b2Vec2(p.x, p.y), angle);
    z_ = p.z;
}

void Rigidbody2D::SyncToTransform() {
    // Sleeping bodies stand still, so their transforms are not rewritten.
    if (!body_ || type_ != RigidbodyType2D::Dynamic || !body_->IsAwake()) return;
    b2Vec2 p = body_->GetPosition();
    Transform* t = transform();
    t->SetPosition({p.x, p.y, z_});
    Vector3 e = t->eulerAngles();
    t->SetEulerAngles({e.x, e.y, body_->GetAngle() * Mathf::Rad2Deg});
}

HingeJoint2D::~HingeJoint2D() {
    DestroyJoint();
}

void HingeJoint2D::CreateJoint() {
    if (joint_) return;
    auto* self = GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody.get();
    if (!self || !other) return;
    // The hinge can be enabled before the bodies it joins, so they are built on demand.
    if (!self->body_) self->CreateBody();
    if (!other->body_) other->CreateBody();
    if (!self->body_ || !other->body_) return;
    Vector3 a = transform()->TransformPoint({anchor.x, anchor.y, 0});
    b2RevoluteJointDef def;
    // Initialize turns the world anchor into a local one for each body and takes their present
    // relative angle as zero, so the limits count from the pose at this moment.
    def.Initialize(self->body_, other->body_, b2Vec2(a.x, a.y));
    def.collideConnected = false;
    def.enableLimit = useLimits;
    def.lowerAngle = lowerAngle * Mathf::Deg2Rad;
    def.upperAngle = upperAngle * Mathf::Deg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = W().world->CreateJoint(&def);
}

void HingeJoint2D::DestroyJoint() {
    // Also null once a destroyed body has taken the joint with it.
    if (!joint_) return;
    W().world->DestroyJoint(joint_);
    joint_ = nullptr;
}

void HingeJoint2D::Rebuild() {
    DestroyJoint();
    if (isActiveAndEnabled()) CreateJoint();
}

void HingeJoint2D::OnEnable() {
    CreateJoint();
}
void HingeJoint2D::OnDisable() {
    DestroyJoint();
}
void HingeJoint2D::OnDestroy() {
    DestroyJoint();
}

Vector2 Physics2D::gravity() {
    b2Vec2 g = W().world->GetGravity();
    return {g.x, g.y};
}
void Physics2D::SetGravity(Vector2 g) {
    W().world->SetGravity(b2Vec2(g.x, g.y));
}

void Physics2D::Step(float dt) {
    auto& w = W();
    // Dead references go first, because the loops below dereference without a check.
    std::erase_if(w.bodies, [](const Ref<Rigidbody2D>& r) { return !r; });
    if (w.bodies.empty()) return;
    // Kinematic and static bodies follow their objects; dynamic ones lead them.
    for (auto& r : w.bodies)
        if (r->type_ != RigidbodyType2D::Dynamic) r->SyncFromTransform();
    // The 8 and 3 are the solver's velocity and position iterations.
    w.world->Step(dt, 8, 3);
    for (auto& r : w.bodies)
        r->SyncToTransform();
}

void Physics2D::EnsureHook() {
    // However many bodies are enabled, the hook is added once; a second would step the world twice
    // per fixed phase.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Loop::AddHook(FramePhase::Fixed, [] { Physics2D::Step(Time::fixedDeltaTime); });
    }
}

} // namespace Engine
