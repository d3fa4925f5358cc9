// A small sysfs tree in a test folder: block devices and network adapters
// laid out as the kernel shows them, with the class links into devices/.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

class FakeSysfs {
public:
    explicit FakeSysfs(const std::string& root) : m_root(root) {}

    const std::string& root() const { return m_root; }

    // A disk with a device folder; files are given as {path below the
    // disk's folder, contents}.
    void AddDisk(const std::string& name, std::initializer_list<std::pair<std::string, std::string>> files,
                 bool withDevice = true) const
    {
        const std::filesystem::path disk = std::filesystem::path(m_root) / "block" / name;
        std::filesystem::create_directories(withDevice ? disk / "device" : disk);
        for (const auto& [path, text] : files)
            Write(disk / path, text);
    }

    // An adapter under devices/<parent>/net/<name>, linked from class/net.
    // parent "virtual" makes a virtual device without a device link.
    void AddAdapter(const std::string& name, const std::string& parent, const std::string& address,
                    int type = 1, bool wireless = false) const
    {
        const std::filesystem::path device = std::filesystem::path(m_root) / "devices" / parent / "net" / name;
        std::filesystem::create_directories(device);
        Write(device / "address", address + "\n");
        Write(device / "type", std::to_string(type) + "\n");
        if (parent.rfind("virtual", 0) != 0)
            std::filesystem::create_directory_symlink("../../..", device / "device");
        if (wireless)
            std::filesystem::create_directories(device / "wireless");
        const std::filesystem::path link = std::filesystem::path(m_root) / "class" / "net";
        std::filesystem::create_directories(link);
        std::filesystem::create_directory_symlink(device, link / name);
    }

private:
    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string m_root;
};
