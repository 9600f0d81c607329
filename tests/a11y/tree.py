"""Walking a program's tree of accessible objects, for the scripts of this folder."""


def children(acc):
    """An object's children; one that went away while it was read is left out."""
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield child


def walk(acc):
    """The object and everything below it, depth first."""
    yield acc
    for child in children(acc):
        yield from walk(child)
