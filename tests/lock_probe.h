#pragma once
// Whether another thread could take a lock right now: tests use it to check that an operation
// holds a lock at every access it makes.
#include <chrono>
#include <future>
#include <thread>

template <class Mutex>
bool FreeForAnotherThread(Mutex& mutex)
{
    return std::async(std::launch::async, [&mutex] {
               const bool got = mutex.try_lock();
               if (got) mutex.unlock();
               return got;
           }).get();
}

// Whether another thread can take the lock within a while: one that running device threads take
// for a moment now and then is free in this sense, one the calling thread holds is not.
template <class Mutex>
bool FreeForAnotherThreadSoon(Mutex& mutex)
{
    return std::async(std::launch::async, [&mutex] {
               for (int tries = 0; tries < 200; ++tries) {
                   if (mutex.try_lock()) {
                       mutex.unlock();
                       return true;
                   }
                   std::this_thread::sleep_for(std::chrono::milliseconds(1));
               }
               return false;
           }).get();
}
