// Linked into the test programs of a ThreadSanitizer build only.
//
// GCC 12's ThreadSanitizer does not intercept pthread_mutex_clocklock, which libstdc++'s timed
// mutexes call for try_lock_for: it never sees such a lock taken, reports its unlock as one of an
// unlocked mutex, and would take the data it guards for unguarded. The same wait through the
// intercepted pthread_mutex_timedlock (a deadline on the real-time clock) lets it see the lock.
#include <pthread.h>
#include <time.h>

extern "C" int pthread_mutex_clocklock(pthread_mutex_t* __restrict mutex, clockid_t clock,
                                       const struct timespec* __restrict deadline) noexcept
{
    if (clock == CLOCK_REALTIME)
        return pthread_mutex_timedlock(mutex, deadline);
    timespec now{};
    timespec real{};
    clock_gettime(clock, &now);
    clock_gettime(CLOCK_REALTIME, &real);
    long long left = (static_cast<long long>(deadline->tv_sec) - now.tv_sec) * 1000000000LL +
                     (deadline->tv_nsec - now.tv_nsec);
    if (left < 0)
        left = 0;
    left += real.tv_nsec;
    real.tv_sec += static_cast<time_t>(left / 1000000000LL);
    real.tv_nsec = static_cast<long>(left % 1000000000LL);
    return pthread_mutex_timedlock(mutex, &real);
}
