/*
 * Drives the shell extension through its class-object entry point and checks the COM rules a host
 * depends on: refused requests clear the out pointer, interfaces of one object share one identity
 * and one reference count, and the module reports that it can unload once its objects are gone.
 * The object count belongs to the module, so a reference left over in one test also upsets the
 * canUnloadNow checks of later ones in the same process.
 */
#include "tests/korvelshell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using shelltest::Shell;

const IID kSomeOtherInterface = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// Release returns the count after its own decrement, so the pair reports the current count and
// leaves it unchanged: 1 goes to 2 and back to 1.
ULONG RefCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

TEST(ComObjects, ClassFactory) {
    // Starts as a non-null value, so that the null check below proves the failing call cleared it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(Shell().getClassObject(kSomeOtherInterface, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(Shell().getClassObject(shelltest::kHandlerClsid, kSomeOtherInterface, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Shell().canUnloadNow(), S_OK) << "a factory that was refused is gone";

    IUnknown* unknown = nullptr;
    ASSERT_EQ(Shell().getClassObject(shelltest::kHandlerClsid, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(RefCount(unknown), 1u);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(factory), unknown);
    EXPECT_EQ(RefCount(factory), 2u);
    EXPECT_EQ(factory->QueryInterface(kSomeOtherInterface, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // No LockServer(FALSE) follows, yet the test ends by expecting S_OK, so it also pins that this
    // call leaves no lasting hold on the module. Two references to the factory are still held
    // here.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(Shell().canUnloadNow(), S_FALSE);

    // Any non-null outer object must be refused; the factory itself serves as one.
    IUnknown* outer = unknown;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, kSomeOtherInterface, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    EXPECT_EQ(factory->Release(), 1u);
    EXPECT_EQ(unknown->Release(), 0u);
    EXPECT_EQ(Shell().canUnloadNow(), S_OK) << "no object of a failed creation is left";
}

TEST(ComObjects, HandlerInterfaces) {
    IShellExtInit* init = shelltest::CreateHandler();
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(RefCount(init), 1u);

    IShellPropSheetExt* sheet = nullptr;
    ASSERT_EQ(init->QueryInterface(IID_IShellPropSheetExt, reinterpret_cast<void**>(&sheet)), S_OK);
    EXPECT_NE(static_cast<void*>(sheet), static_cast<void*>(init)) << "a second interface table";
    IUnknown* unknown = nullptr;
    ASSERT_EQ(sheet->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // COM identity: asking for IUnknown must give the same pointer whichever interface is asked.
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(init)) << "IUnknown is the first table";
    IShellExtInit* again = nullptr;
    ASSERT_EQ(sheet->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, init);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(sheet->QueryInterface(kSomeOtherInterface, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // The four are init, sheet, unknown and again.
    EXPECT_EQ(RefCount(sheet), 4u) << "one count for the object behind both tables";

    EXPECT_EQ(sheet->ReplacePage(EXPPS(0), nullptr, 0), E_FAIL);

    // Initialize keeps one reference on the selection and drops the old one.
    IDataObject* first = shelltest::NewFileSelection({"C:\\a.trk"});
    IDataObject* second = shelltest::NewFileSelection({"C:\\b.trk"});
    EXPECT_EQ(init->Initialize(nullptr, first, nullptr), S_OK);
    // One reference is the test's own, the other the handler's.
    EXPECT_EQ(RefCount(first), 2u);
    EXPECT_EQ(init->Initialize(nullptr, second, nullptr), S_OK);
    EXPECT_EQ(RefCount(first), 1u);
    EXPECT_EQ(RefCount(second), 2u);

    // Released through different interfaces, the one shared count still falls step by step from 4
    // to 0.
    EXPECT_EQ(again->Release(), 3u);
    EXPECT_EQ(unknown->Release(), 2u);
    EXPECT_EQ(sheet->Release(), 1u);
    EXPECT_EQ(Shell().canUnloadNow(), S_FALSE);
    EXPECT_EQ(init->Release(), 0u);
    EXPECT_EQ(RefCount(second), 1u) << "the handler's end releases the selection";
    EXPECT_EQ(Shell().canUnloadNow(), S_OK);
    first->Release();
    second->Release();
}

// The handler is apartment-threaded: the shell makes and drops objects on
// several threads at once, and the object count must still end at zero.
TEST(ComObjects, ObjectCountSurvivesTwoThreads) {
    // Each round makes and drops a factory and a handler, so two threads make 200000 of each. An
    // object count without atomic updates would lose some of them and end off zero.
    auto churn = [] {
        for (int i = 0; i < 100000; ++i) {
            IClassFactory* factory = nullptr;
            if (Shell().getClassObject(shelltest::kHandlerClsid, IID_IClassFactory,
                                       reinterpret_cast<void**>(&factory)) != S_OK)
                return;
            IUnknown* handler = nullptr;
            if (factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&handler)) == S_OK)
                handler->Release();
            factory->Release();
        }
    };
    std::thread first(churn), second(churn);
    // Both threads must have finished before the count is read, or objects still alive would make
    // it S_FALSE.
    first.join();
    second.join();
    EXPECT_EQ(Shell().canUnloadNow(), S_OK);
}

}  // namespace
