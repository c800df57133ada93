/*
 * Checks that a document keeps its objects and arrays at fixed addresses. The test fills one
 * document while collecting raw pointers, moves it by construction and then by assignment, and
 * compares the final owner's contents with those pointers.
 */
#include "serialization/NrbfDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Engine::Nrbf;

// Objects, arrays and their values never move: what was taken while the document grew, and after it
// was moved, is still the document's and holds what was stored.
TEST(NrbfDocument, KeepsEveryObjectInPlaceWhileGrowingAndAcrossMoves) {
    const std::string lib = "Test.Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    const LayoutPtr node = ClassLayout::Make(
        "Node", lib,
        {{"Id", TypeSpec::Primitive(PrimitiveType::Int32)}, {"Next", TypeSpec::Class("Node", lib)}});
    Document doc;
    std::vector<ClassObject*> objects;
    std::vector<Array*> arrays;
    // Object i refers to object i - 1, which makes one long chain with a null at its start. Every
    // hundredth step also adds an array.
    for (int i = 0; i < 3000; ++i) {
        ClassObject& object = doc.NewObject(node);
        ASSERT_TRUE(object.Set("Id", Value::Int32(i)));
        if (!objects.empty()) {
            ASSERT_TRUE(object.Set("Next", Value::Ref(*objects.back())));
        }
        objects.push_back(&object);
        // Lengths up to 690: the long ones take blocks of their own.
        if (i % 100 == 0) arrays.push_back(&doc.NewArray(TypeSpec::Primitive(PrimitiveType::Int32), i % 700));
    }
    // The last array was made at i = 2900 and has 2900 % 700 = 100 items, so index 1 exists.
    ASSERT_TRUE(arrays.back()->Set(1, Value::Int32(-5)));

    Document moved = std::move(doc);
    EXPECT_EQ(doc.ObjectCount(), 0u);
    EXPECT_FALSE(doc.Owns(*objects.front()));
    Document other;
    // Gives the target an object of its own; the assignment must drop it, or the count below would
    // be one too high.
    other.NewObject(node);
    other = std::move(moved);
    ASSERT_EQ(other.ObjectCount(), objects.size());
    ASSERT_EQ(other.ArrayCount(), arrays.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        ASSERT_EQ(&other.ObjectAt(i), objects[i]);
        ASSERT_TRUE(other.Owns(*objects[i]));
        ASSERT_EQ(objects[i]->GetInt32("Id").value, static_cast<int>(i));
        ASSERT_EQ(objects[i]->GetObject("Next").value, i == 0 ? nullptr : objects[i - 1]);
    }
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        ASSERT_EQ(&other.ArrayAt(i), arrays[i]);
        ASSERT_TRUE(other.Owns(*arrays[i]));
        EXPECT_EQ(arrays[i]->ItemType(), TypeSpec::Primitive(PrimitiveType::Int32));
        // Array i was made at step i * 100, so this repeats the length used there.
        ASSERT_EQ(arrays[i]->Size(), i * 100 % 700);
        for (std::size_t k = 0; k < arrays[i]->Size(); ++k)
            ASSERT_EQ(arrays[i]->At(k).AsInt32(), i + 1 == arrays.size() && k == 1 ? -5 : 0);
    }
    // Clearing ends the life of the objects, so the collected pointers must not be followed after
    // this.
    other.Clear();
    EXPECT_EQ(other.ObjectCount(), 0u);
    EXPECT_EQ(other.Root(), nullptr);
}
