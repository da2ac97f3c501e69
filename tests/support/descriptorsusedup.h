#pragma once
// Every free descriptor of the test process taken, under a limit of open files of at most 1024 so that it
// is quick: what a listener meets when accept() fails with EMFILE. Given back by `give` and at the end,
// which also restores the limit.

#include <QList>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

class DescriptorsUsedUp {
public:
    DescriptorsUsedUp() {
        if (::getrlimit(RLIMIT_NOFILE, &m_before) != 0)
            return;
        rlimit lowered = m_before;
        lowered.rlim_cur = std::min<rlim_t>(m_before.rlim_cur, 1024);
        m_lowered = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_taken.append(fd);
        m_usedUp = m_lowered && errno == EMFILE;
    }
    ~DescriptorsUsedUp() {
        give(m_taken.size());
        if (m_lowered)
            ::setrlimit(RLIMIT_NOFILE, &m_before);
    }
    DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

    // Whether the last open failed for want of descriptors.
    bool usedUp() const { return m_usedUp; }
    // Frees `count` of those taken (all that are left where fewer).
    void give(qsizetype count) {
        for (; count > 0 && !m_taken.isEmpty(); --count)
            ::close(m_taken.takeLast());
    }
    void giveAll() { give(m_taken.size()); }

private:
    rlimit m_before{};
    bool m_lowered = false;
    bool m_usedUp = false;
    QList<int> m_taken;
};
