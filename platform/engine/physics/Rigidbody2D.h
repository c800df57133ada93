#pragma once
// Physical bodies for ragdolls and thrown props, simulated in the world's X-Y plane.
// A body takes the BoxCollider2D / CircleCollider2D shapes of its own object; colliders
// without a body take no part in the simulation (they only catch the pointer).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Joint;

namespace Engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class HingeJoint2D;

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool k) { SetBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    float mass = 1; // spread over the shapes as density
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    float friction = 0.4f;
    float bounciness = 0.1f;
    int collisionGroup = 0; // bodies sharing a non-zero group never collide (one ragdoll)

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const; // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 position() const;
    float rotation() const; // degrees

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Stops all motion at once.
    void ZeroVelocities();

    // The body as it is now (rebuilt from the object's transform and colliders).
    void Rebuild();
    b2Body* body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    friend class HingeJoint2D;
    void CreateBody();
    void DestroyBody();
    void SyncFromTransform();
    void SyncToTransform();
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    b2Body* body_ = nullptr;
    float z_ = 0; // the transform's depth, kept while the body moves in X-Y
};

// A pin between two bodies at an anchor (local to this object's body).
class HingeJoint2D : public Component {
public:
    ~HingeJoint2D() override;
    Ref<Rigidbody2D> connectedBody;
    Vector2 anchor; // in this object's local space
    bool useLimits = false;
    float lowerAngle = -45, upperAngle = 45; // degrees

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Rebuild();

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    void CreateJoint();
    void DestroyJoint();
    b2Joint* joint_ = nullptr;
};

class Physics2D {
public:
    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    // One fixed step; the main loop calls it before FixedUpdate.
    static void Step(float dt);
    static void EnsureHook();
};

} // namespace Engine
