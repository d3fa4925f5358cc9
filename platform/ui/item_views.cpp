void RegisterItemViews() {}
