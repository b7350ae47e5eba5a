// The AppKit share sheet behind Share::openShareSheet. Compiled on macOS only.
#include "presentation/ShareSheetMac.h"

#import <AppKit/AppKit.h>

#include <QUrl>

// Waits for the picker and then for the service the user chose; reports once.
@interface OrvaneShareWaiter : NSObject <NSSharingServicePickerDelegate, NSSharingServiceDelegate>
@property(nonatomic, copy) void (^finished)(NSString* error);
@property(nonatomic, strong) NSSharingServicePicker* picker; // kept while it is shown
@end

@implementation OrvaneShareWaiter

- (void)report:(NSString*)error {
    if (self.finished) {
        void (^finished)(NSString*) = self.finished;
        self.finished = nil;
        finished(error);
    }
}

- (id<NSSharingServiceDelegate>)sharingServicePicker:(NSSharingServicePicker*)picker
                           delegateForSharingService:(NSSharingService*)sharingService {
    return self;
}

- (void)sharingServicePicker:(NSSharingServicePicker*)picker
     didChooseSharingService:(NSSharingService*)service {
    // No service: the sheet was dismissed. Otherwise the service reports below.
    if (!service)
        [self report:nil];
}

- (void)sharingService:(NSSharingService*)sharingService didShareItems:(NSArray*)items {
    [self report:nil];
}

- (void)sharingService:(NSSharingService*)sharingService
    didFailToShareItems:(NSArray*)items
                  error:(NSError*)error {
    [self report:error.localizedDescription ?: @"the share service failed"];
}

@end

void presentShareSheet(const QStringList& files, const QString& text,
                       std::function<void(const QString& error)> done) {
    NSWindow* window = NSApp.keyWindow ?: NSApp.mainWindow;
    NSView* anchor = window.contentView;
    if (!anchor) {
        done(QStringLiteral("no window to hold the share sheet"));
        return;
    }
    NSMutableArray* items = [NSMutableArray array];
    for (const QString& file : files)
        [items addObject:QUrl::fromLocalFile(file).toNSURL()];
    [items addObject:text.toNSString()];

    // The waiter lives until it has reported: the block holds it, and the picker only weakly.
    static NSMutableSet* waiting = [NSMutableSet set];
    OrvaneShareWaiter* waiter = [[OrvaneShareWaiter alloc] init];
    [waiting addObject:waiter];
    __weak OrvaneShareWaiter* weakWaiter = waiter;
    waiter.finished = ^(NSString* error) {
        done(error ? QString::fromNSString(error) : QString());
        if (OrvaneShareWaiter* strong = weakWaiter)
            [waiting removeObject:strong];
    };

    NSSharingServicePicker* picker = [[NSSharingServicePicker alloc] initWithItems:items];
    picker.delegate = waiter;
    waiter.picker = picker;
    // Under the top edge of the window's content, centred.
    const NSRect bounds = anchor.bounds;
    const NSRect at = NSMakeRect(NSMidX(bounds) - 1, NSMaxY(bounds) - 60, 2, 2);
    [picker showRelativeToRect:at ofView:anchor preferredEdge:NSRectEdgeMinY];
}
